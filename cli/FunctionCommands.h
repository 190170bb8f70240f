#pragma once

// korvane-cli functions FOLDER [-k c|java|vb] [-r] [-m MASKS] [-o OUT.fls|OUT.csv]
int RunFunctionsCommand(int argc, char** argv);

// korvane-cli structure (FOLDER [-k c|java|vb] [-r] [-m MASKS] | --from LIST.fls|LIST.csv)
//   [--max-nodes N] [-o OUT.ftr|OUT.csv]
int RunStructureCommand(int argc, char** argv);
