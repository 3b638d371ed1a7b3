/*
 * Turns the voltages into conductivity, its logarithm and inverse temperature, formats them as
 * text and prints that text as a table. The derivation writes into the same series it reads, so it
 * must run before the rows are made. The screen prints ready strings, which lets a recorder keep
 * exactly what is displayed.
 */
#include "run/results_table.h"

#include <string>

#include "console/cp866.h"
#include "number/extended.h"
#include "number/fixed_format.h"
#include "run/screen_words.h"

void DeriveQuantities(ReadingSeries& s, int n, RealValue current,
                      const SampleDimensions& d) {
  for (int j = 1; j <= n; ++j) {
    const Extended currentTimesLength = current.value() * d.l.value();
    const Extended crossSection = d.a.value() * d.b.value();
    const Extended divisor = crossSection * s.U[j].value();
    s.G[j] = RealValue::store((currentTimesLength / divisor) * 1000.0L);
  }
  for (int j = 1; j <= n; ++j) {
    s.lnG[j] = RealValue::store(Ln(s.G[j].value()));
  }
  for (int j = 1; j <= n; ++j) {
    s.invT[j] = RealValue::store(1.0L / s.TK[j].value());
  }
}

std::vector<TableRowText> TableRows(const ReadingSeries& s, int n) {
  std::vector<TableRowText> rows;
  for (int j = 1; j <= n; ++j) {
    // Six decimals in a field of eight: 1/T at 300 K becomes 0.003333 and just fits, while
    // 300.000000 needs ten characters.
    rows.push_back({FixedFormat(s.tC[j], 8, 6), FixedFormat(s.G[j], 8, 6),
                    FixedFormat(s.TK[j], 8, 6), FixedFormat(s.invT[j], 8, 6),
                    FixedFormat(s.lnG[j], 8, 6)});
  }
  return rows;
}

void ShowResultsTable(TextConsole& c, const TableWords& words,
                      const std::vector<TableRowText>& rows) {
  const std::string heading = cp866::FromUtf8(words.heading);
  // Measured on the converted heading, where CP866 takes one byte a character; the UTF-8 text
  // would give too many stars for non-ASCII letters.
  const std::string rule(heading.size(), '*');
  c.clearScreen();
  c.setColour(7);
  c.writeLine(rule);
  c.writeLine(heading);
  c.writeLine(rule);
  for (const TableRowText& row : rows) {
    // Values wider than the field are written whole, shifting the rest of
    // the row; the dot runs keep their lengths.
    c.write(row.tC);
    c.write(".......");
    c.write(row.G);
    c.write("...");
    c.write(row.TK);
    c.write("....");
    c.write(row.invT);
    c.write(".......");
    c.write(row.lnG);
    c.endLine();
  }
  c.setColour(9);
  WriteLineAt(c, words.formula);
  WriteLineAt(c, words.toPlot);
  c.readKeysUntilEsc();
}
