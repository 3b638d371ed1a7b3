// Writes the program's words in every language as JSON (words_json.h) to
// the file its argument names: the copy of the table beside the page from
// which the page's tests take the screens' texts.
#include <fstream>

#include "words/words_json.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ofstream out(argv[1]);
  out << EveryLanguageJson() << '\n';
  out.close();
  return out ? 0 : 1;
}
