/*
 * Writes a run as a one-sheet XLSX workbook: a set of XML parts, most of them constant, packed
 * into a zip archive. RunWorkbook gathers the parts by their path, and SheetOf fills the sheet
 * from top to bottom through SheetRows, which keeps track of the current row and column. The parts
 * refer to one another by path, relationship id and style index, so a change to one of these has
 * to be made on both sides. Recorded decimals become number cells that hold the record's own
 * digits, so nothing is rounded on the way.
 */
#include "record/run_workbook.h"

#include <map>
#include <string_view>

#include "record/report_text.h"
#include "record/zip_archive.h"

namespace {

// The cell styles of styles.xml, by their index there.
enum Style {
  // These numbers are positions in the cellXfs list of kStyles, counted from 0. A new format goes
  // at the end of that list, with its count raised, or the existing cells change their look.
  kPlain = 0,
  kHead = 1,
  kTitle = 2,
  kTwoDecimals = 3,
  kFourDecimals = 4,
  kSixDecimals = 5,
};

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The package format requires a content type for every part. The two defaults go by file
// extension; the workbook, sheet and styles override the general XML type by their full path,
// which must match the keys used in RunWorkbook.
constexpr std::string_view kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/"
    "vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

// This is where a reader starts: it leads from the package to the workbook part. The target is
// relative to the package root.
constexpr std::string_view kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
    "officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// rId1 is the id that the sheet element in xl/workbook.xml names. The targets here are relative to
// the xl folder.
constexpr std::string_view kWorkbookRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
    "officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
    "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Fonts: plain, bold, the title's; number formats: 2 is the built-in
// "0.00", 164 and 165 the four and six decimals of the screens.
constexpr std::string_view kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
    "2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.0000\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0.000000\"/></numFmts>"
    "<fonts count=\"3\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"14\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
    "</border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"6\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyFont=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyFont=\"1\"/>"
    "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
    "builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// The columns' widths in characters: No., t, U, G, T, 1/T, ln G.
constexpr std::string_view kColumns =
    "<cols><col min=\"1\" max=\"1\" width=\"12\" customWidth=\"1\"/>"
    "<col min=\"2\" max=\"3\" width=\"10\" customWidth=\"1\"/>"
    "<col min=\"4\" max=\"4\" width=\"14\" customWidth=\"1\"/>"
    "<col min=\"5\" max=\"7\" width=\"11\" customWidth=\"1\"/></cols>";

// A shown value's style: the decimals it is shown with.
Style ShownStyle(std::string_view decimal) {
  // The format must bring back zeros that a number cell would drop: "0.002900" has six decimals
  // and gets "0.000000", so it still shows as 0.002900. Any other count of decimals falls to the
  // general format.
  switch (DecimalsOf(decimal)) {
    case 2:
      return kTwoDecimals;
    case 4:
      return kFourDecimals;
    case 6:
      return kSixDecimals;
    default:
      return kPlain;
  }
}

// The sheet's rows, each cell written as it is added.
class SheetRows {
 public:
  // Starts the next row; `skip` rows are left empty before it.
  void row(int skip = 0) {
    // Closing the previous row here means callers only ever start rows. Rows count from 1: after
    // row 3, row(1) opens row 5 and leaves 4 out of the XML, which the format allows. A row has to
    // be started before its first cell, or the cell would land outside any row element.
    closeRow();
    row_ += 1 + skip;
    column_ = 0;
    xml_ += "<row r=\"" + std::to_string(row_) + "\">";
    open_ = true;
  }
  void text(std::string_view value, Style style = kPlain) {
    // An empty value writes no cell but still uses up its column, so the cells after it stay under
    // their heads.
    if (value.empty()) {
      ++column_;
      return;
    }
    // Inline strings keep the text in the sheet itself and spare a shared strings part. The space
    // attribute keeps leading and trailing blanks.
    xml_ += "<c r=\"" + reference() + "\" t=\"inlineStr\"" + styled(style) +
            "><is><t xml:space=\"preserve\">" + XmlEscaped(value) +
            "</t></is></c>";
  }
  // A value of the record: a number cell holding its text, which is a
  // number in the notation the format reads; text for anything else.
  void number(std::string_view value, Style style) {
    // An empty value is no decimal either, so it passes through text() and just skips its column.
    // The style is dropped on this path, as number formats mean nothing for text.
    if (!IsDecimal(value)) {
      text(value);
      return;
    }
    // No escaping is needed here: what passes IsDecimal has only digits, a point and a minus sign.
    xml_ += "<c r=\"" + reference() + "\"" + styled(style) + "><v>" +
            std::string(value) + "</v></c>";
  }
  // A value as a screen shows it, with its decimals.
  void shown(std::string_view value) { number(value, ShownStyle(value)); }
  // A stored value no screen formats: as plain as a spreadsheet shows it.
  void stored(std::string_view value) { number(value, kPlain); }

  std::string finish() {
    // The last row has no successor to close it, so it is closed here. The text is moved out,
    // which makes this the final call on the object.
    closeRow();
    return std::move(xml_);
  }

 private:
  std::string reference() {
    // Each call moves on to the next column, so it must be made exactly once per cell. One letter
    // reaches from A to Z; the sheet uses A to G.
    return std::string(1, static_cast<char>('A' + column_++)) +
           std::to_string(row_);
  }
  static std::string styled(Style style) {
    // A cell without the attribute takes style 0, which is kPlain, so leaving it out changes
    // nothing.
    return style == kPlain ? std::string()
                           : " s=\"" + std::to_string(style) + "\"";
  }
  void closeRow() {
    // The flag keeps the first row() from writing an end tag with no row before it.
    if (open_) xml_ += "</row>";
    open_ = false;
  }

  std::string xml_;
  int row_ = 0;
  int column_ = 0;
  bool open_ = false;
};

std::string Unit(std::string_view symbol, std::string_view unit) {
  return std::string(symbol) + ", " + std::string(unit);
}

std::string SheetOf(const RunSheet& run, const ReportWords& w) {
  SheetRows rows;
  rows.row();
  rows.text(std::string(w.exercise) + " — " + std::string(w.run) + " " +
                run.number + ", " + DateAndTime(run.started),
            kTitle);
  rows.row();
  rows.text(w.student, kHead);
  rows.text(run.student);
  rows.row();
  rows.text(Unit("I", w.mA), kHead);
  // Stored values carry trailing zeros that no screen showed; in the general format "0.002900"
  // appears as 0.0029.
  rows.stored(run.current);
  rows.text(w.current);

  // The skipped row sets the table apart: title, student and current take rows 1 to 3, this
  // heading is row 5, the column heads row 6, and the first reading is row 7.
  rows.row(1);
  rows.text(w.table, kHead);
  rows.row();
  for (const std::string_view head :
       {w.number, w.tC, w.U, w.G, w.TK, w.invT, w.lnG})
    rows.text(head, kHead);
  for (std::size_t k = 0; k < run.readings.size(); ++k) {
    rows.row();
    // The row number goes in as a number cell, not as text.
    rows.number(std::to_string(k + 1), kPlain);
    const bool inTable = k < run.table.size();
    // The table's t takes the place of the reading's once the row has been calculated, as on the
    // printed page.
    rows.shown(inTable ? run.table[k].tC : run.readings[k].tC);
    rows.shown(run.readings[k].U);
    // The rest of the row simply has no cells; the next row() closes it.
    if (!inTable) continue;
    const TableRowText& t = run.table[k];
    for (const std::string* v : {&t.G, &t.TK, &t.invT, &t.lnG}) rows.shown(*v);
  }

  if (run.dimensions.size() == 3) {
    rows.row(1);
    rows.text(w.dimensions, kHead);
    const char* names[] = {"a", "b", "l"};
    for (std::size_t i = 0; i < 3; ++i) {
      rows.row();
      rows.text(Unit(names[i], w.mm), kHead);
      rows.stored(run.dimensions[i]);
    }
  }
  if (run.points.size() == 4) {
    rows.row(1);
    rows.text(w.points, kHead);
    // The names follow the order in which RunSheet keeps the points: ln1, 1/T1, ln2, 1/T2.
    const std::string names[] = {"ln1", Unit("1/T1", w.perK), "ln2",
                                 Unit("1/T2", w.perK)};
    for (std::size_t i = 0; i < 4; ++i) {
      rows.row();
      rows.text(names[i], kHead);
      rows.stored(run.points[i]);
    }
  }
  // Unlike the page, the sheet shows Eg without asking for the points.
  if (!run.eg.empty()) {
    rows.row(1);
    rows.text(w.result, kHead);
    rows.row();
    rows.text(Unit("Eg", w.eV), kHead);
    rows.shown(run.eg);
    // Although it begins like a formula, this is a string cell, so a spreadsheet displays it and
    // does not evaluate it.
    rows.text("Eg = 2k·(ln1 − ln2)/(1/T2 − 1/T1); " + std::string(w.boltzmann));
  }

  std::string xml(kXmlDeclaration);
  xml +=
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
      "2006/main\">";
  // The worksheet schema wants the columns before the sheet data.
  xml += kColumns;
  xml += "<sheetData>" + rows.finish() + "</sheetData></worksheet>";
  return xml;
}

// The sheet's name: at most 31 characters, as spreadsheets keep them.
std::string SheetName(const RunSheet& run, const ReportWords& w) {
  constexpr std::size_t kMostCharacters = 31;
  std::string name = std::string(w.run) + " " + run.number;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted:
    // "Прогон 12" is 15 bytes but 9 characters. A plain size() would reject Russian names too
    // early.
    if ((static_cast<unsigned char>(name[at]) & 0xC0u) != 0x80u &&
        ++characters > kMostCharacters) {
      // Past the limit the word is given up and the run's number kept. Cutting by bytes is right
      // here because digits take one byte each.
      return run.number.substr(0, kMostCharacters);
    }
  }
  return name;
}

}  // namespace

std::string RunWorkbook(const RunSheet& run, const ReportWords& words) {
  const std::string declaration(kXmlDeclaration);
  // The map orders the parts by name, and '[' sorts before '_' and 'x', so iterating it gives the
  // content types first.
  std::map<std::string, std::string> parts;
  parts["[Content_Types].xml"] = declaration + std::string(kContentTypes);
  parts["_rels/.rels"] = declaration + std::string(kPackageRelationships);
  // The sheet's name is escaped because it lands inside an attribute.
  parts["xl/workbook.xml"] =
      declaration +
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
      "2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships\"><sheets><sheet name=\"" +
      XmlEscaped(SheetName(run, words)) +
      "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      declaration + std::string(kWorkbookRelationships);
  parts["xl/styles.xml"] = declaration + std::string(kStyles);
  parts["xl/worksheets/sheet1.xml"] = SheetOf(run, words);
  return ZipArchive(parts, run.started, true);
}
