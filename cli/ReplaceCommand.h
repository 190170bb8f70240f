#pragma once

// korvane-cli replace FOLDER [-r] [-m MASKS] [-k KIND] [--encoding E] [OPTIONS]
//   --pair FIND REPLACEMENT [--pair ...] [--dry-run] [--into DIR]
int RunReplaceCommand(int argc, char** argv);
