// Plays every file of the fuzzing corpus (and any file or folder named) through the save
// reader's fuzz entry point, as the test suite does, and prints what became of each.
#include "save_target.h"
#include "system/commandline.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    dusk::CommandLine line("dusk-savereplay", QStringLiteral("Reads saves through the save reader's fuzz entry point and prints what became of each."));
    line.addArgument(QStringLiteral("FILE|FOLDER"), QStringLiteral("a save, or a folder of them"), QStringLiteral("FILE|FOLDER..."), {}, true);
    line.read(argc, argv);
    if (line.arguments().isEmpty()) line.refuse(QStringLiteral("a FILE or FOLDER is needed"));
    std::vector<fs::path> files;
    for (const QString& given : line.arguments()) {
        const fs::path p(given.toLocal8Bit().toStdString());
        std::error_code error;
        if (!fs::exists(p, error)) line.refuse(QStringLiteral("there is no file or folder '%1'").arg(given));
        if (fs::is_directory(p)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string outcome = dusk::fuzzSave(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        std::printf("%s: %s\n", f.filename().c_str(), outcome.c_str());
    }
    return 0;
}
