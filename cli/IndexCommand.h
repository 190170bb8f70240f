#pragma once

// korvane-cli index FOLDER [-r] [-m MASKS] [listing options] [--threads N]
// korvane-cli index --status FOLDER | --drop FOLDER
int RunIndexCommand(int argc, char** argv);
