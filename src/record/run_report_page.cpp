/*
 * Builds the hand-in page as one HTML string, from top to bottom, out of a run's recorded texts
 * and the words of one language. Nothing is calculated here: the band gap and the table come ready
 * in the RunSheet, and the formula only shows the numbers put in. Sections whose data the run has
 * not reached are left out, so an unfinished run still gives a complete document. The caller draws
 * the plot and passes it in as markup.
 */
#include "record/run_report_page.h"

#include "record/report_text.h"

namespace {

// Sized so that a run of twelve readings, its plot and its result fill
// one A4 page at most, whatever the browser's own margins.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4 portrait; margin: 12mm 15mm; }
html { background: #fff; color: #000; }
body { font: 10pt/1.3 "DejaVu Serif", "Times New Roman", Times, serif;
  margin: 0 auto; max-width: 180mm; padding: 6mm 4mm; }
h1 { font-size: 13pt; margin: 0 0 1.5mm; }
h2 { font-size: 10.5pt; margin: 3mm 0 1mm; }
p { margin: 1mm 0; }
.fill { display: inline-block; min-width: 70mm; border-bottom: 0.5pt solid #000; }
.fill.short { min-width: 25mm; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { border: 0.5pt solid #000; padding: 0.3mm 1.5mm; text-align: right; }
th { text-align: center; }
figure { margin: 2mm auto; max-width: 160mm; }
figure svg { display: block; width: 100%; height: auto; }
.formula { font-size: 10.5pt; }
.result { font-size: 12pt; font-weight: bold; }
.print { float: right; font: inherit; padding: 1mm 4mm; }
@media print { body { padding: 0; max-width: none; } .print { display: none; } }
</style>
)";

// Words and recorded values pass through this on their way into the markup; the style sheet and
// the plot do not, being markup themselves.
std::string E(std::string_view text) { return XmlEscaped(text); }

std::string Cell(std::string_view tag, std::string_view text) {
  return "<" + std::string(tag) + ">" + E(text) + "</" + std::string(tag) + ">";
}

// A value inside the formula: in brackets when negative.
std::string Term(std::string_view value) {
  // Brackets keep a minus sign from following the formula's own: for -5 the page reads "− (-5)".
  const std::string t = Trimmed(value);
  return t.starts_with('-') ? "(" + t + ")" : t;
}

}  // namespace

std::string RunReportPage(const RunSheet& run, const Words& words,
                          std::string_view svg) {
  const ReportWords& w = words.report;
  const std::string title = std::string(w.run) + " " + run.number;
  std::string page = "<!doctype html>\n<html lang=\"" +
                     std::string(LanguageCode(words.language)) +
                     "\">\n<head>\n" + "<meta charset=\"utf-8\">\n<title>" +
                     E(title) + " — " + E(w.exercise) + "</title>\n";
  // The style goes in unescaped because a style element does not decode entities, and the quotes
  // round its font names would be spoiled.
  page += kStyle;
  page += "</head>\n<body>\n";
  page += "<button class=\"print\" type=\"button\" onclick=\"print()\">" +
          E(w.print) + "</button>\n";
  page += "<h1>" + E(w.exercise) + "</h1>\n";
  page += "<p>" + E(title) + ". " + E(w.date) + ": " +
          E(DateAndTime(run.started)) + "</p>\n";
  // An unknown student leaves the span empty, and its underline stays as a line to write on. The
  // group is always blank, since RunSheet has no field for it.
  page += "<p>" + E(w.student) + ": <span class=\"fill\">" + E(run.student) +
          "</span> " + E(w.group) +
          ": <span class=\"fill short\"></span></p>\n";
  page += "<p>" + E(w.current) + " I = " + E(Trimmed(run.current)) + " " +
          E(w.mA) + "</p>\n";

  page += "<h2>" + E(w.table) + "</h2>\n<table>\n<thead><tr>";
  for (const std::string_view head :
       {w.number, w.tC, w.U, w.G, w.TK, w.invT, w.lnG})
    page += Cell("th", head);
  page += "</tr></thead>\n<tbody>\n";
  // The readings set the number of rows, and the calculated table may be shorter. A reading
  // without its table row still shows t and U.
  for (std::size_t k = 0; k < run.readings.size(); ++k) {
    const bool inTable = k < run.table.size();
    page += "<tr>" + Cell("td", std::to_string(k + 1)) +
            Cell("td", inTable ? run.table[k].tC : run.readings[k].tC) +
            Cell("td", run.readings[k].U);
    if (inTable) {
      const TableRowText& t = run.table[k];
      for (const std::string* v : {&t.G, &t.TK, &t.invT, &t.lnG})
        page += Cell("td", *v);
    } else {
      // Four empty cells stand for G, T, 1/T and ln G, so that the row keeps all seven bordered
      // columns.
      page += "<td></td><td></td><td></td><td></td>";
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n";

  // The three sizes are printed together or not at all, which also keeps the indexing in range.
  if (run.dimensions.size() == 3) {
    page += "<p>" + E(w.dimensions) + ": a = " + E(Trimmed(run.dimensions[0])) +
            " " + E(w.mm) + ", b = " + E(Trimmed(run.dimensions[1])) + " " +
            E(w.mm) + ", l = " + E(Trimmed(run.dimensions[2])) + " " + E(w.mm) +
            "</p>\n";
  }
  if (!svg.empty()) {
    page += "<figure>\n";
    // The plot is inserted as it is; escaping would show its source text in place of the picture.
    page += svg;
    page += "</figure>\n";
  }
  if (run.points.size() == 4) {
    const std::string ln1 = Trimmed(run.points[0]);
    const std::string invT1 = Trimmed(run.points[1]);
    const std::string ln2 = Trimmed(run.points[2]);
    const std::string invT2 = Trimmed(run.points[3]);
    page += "<h2>" + E(w.points) + "</h2>\n";
    page += "<p>1: ln1 = " + E(ln1) + ", 1/T1 = " + E(invT1) + " " + E(w.perK) +
            "; 2: ln2 = " + E(ln2) + ", 1/T2 = " + E(invT2) + " " + E(w.perK) +
            "</p>\n";
    // The formula needs the points as well as Eg, hence the nesting. With ln1 = -3, ln2 = -5, 1/T1
    // = 0.0027 and 1/T2 = 0.0031 it reads 2·8.62·10⁻⁵·((-3) − (-5))/(0.0031 − 0.0027), which is
    // 0.862. The value printed after it is the recorded one, and the constant is written out here,
    // so it has to agree with the one named in w.boltzmann.
    if (!run.eg.empty()) {
      page += "<h2>" + E(w.result) + "</h2>\n";
      page +=
          "<p class=\"formula\">Eg = 2k·(ln1 − ln2)/(1/T2 − 1/T1) = "
          "2·8.62·10⁻⁵·(" +
          E(Term(ln1)) + " − " + E(Term(ln2)) + ")/(" + E(Term(invT2)) + " − " +
          E(Term(invT1)) + ") = " + E(run.eg) + " " + E(w.eV) + "</p>\n";
      page += "<p>" + E(w.boltzmann) + "</p>\n";
      page +=
          "<p class=\"result\">Eg = " + E(run.eg) + " " + E(w.eV) + "</p>\n";
    }
  }
  // Tested outside the points' block, so that a run that stopped before the points gets this line
  // too.
  if (run.eg.empty()) page += "<p><i>" + E(w.noResult) + "</i></p>\n";
  page += "</body>\n</html>\n";
  return page;
}
