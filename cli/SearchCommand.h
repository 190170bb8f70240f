#pragma once

// korvane-cli search FOLDER [-r] [-m MASKS] [-k text|c|vb|java] [--conditions FILE.csv]
//   [keyword options and keywords...] [-o OUT.kls|OUT.csv]
int RunSearchCommand(int argc, char** argv);
