// Prints a rendering of the table of player choices: --readme the README's
// settings table, --page the page's rows (a JavaScript array literal, put
// into the page when it is built), --file the first run's settings file.
#include "standin/settings/settings.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* what = argc == 2 ? argv[1] : "";
    std::string text;
    if (!std::strcmp(what, "--readme"))
        text = standin::ChoicesReadmeTable();
    else if (!std::strcmp(what, "--page"))
        text = standin::ChoicesPageScript() + "\n";
    else if (!std::strcmp(what, "--file"))
        text = standin::SettingsFile::DefaultText();
    else {
        std::fprintf(stderr, "usage: kastellon-choices --readme | --page | --file\n");
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
