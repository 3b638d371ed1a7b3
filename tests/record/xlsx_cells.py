#!/usr/bin/python3
"""Every cell of the first sheet of an .xlsx, as openpyxl reads it.

One line a cell: reference, openpyxl's data type (n number, s text),
number format and value (a number as Python's repr of it), tab-separated.
"""
import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(sheet.title)
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        value = repr(cell.value) if cell.data_type == "n" else str(cell.value)
        print("\t".join([cell.coordinate, cell.data_type, cell.number_format,
                         value]))
