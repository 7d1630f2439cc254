// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture the game loads at scale 1, and the program icon in each of its sizes,
// into PNG files plus the resource list that builds them into the program: the program reads
// these pixels instead of drawing its art at start-up.
#include "assets/PictureMaking.h"
#include "assets/Pictures.h"
#include "assets/SvgLayers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>
#include <cstdio>

using namespace zel::art;
using namespace zel::art::detail;

namespace {

bool Write(const QImage& picture, const QString& path) {
    QImage tagged = picture;
    // The picture's own format, for the program to return to: PNG keeps the pixels, not it.
    tagged.setText(QStringLiteral("format"), QString::number(picture.format()));
    QImageWriter writer(path, "png");
    if (writer.write(tagged)) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QStringList files;
    for (int i = 0; i < PictureCount; ++i) {
        const auto which = static_cast<EPicture>(i);
        files << BakedPictureName(which);
        if (!Write(MakePicture(which, 1, RenderLayersWithSvg), out.filePath(files.back())))
            return 1;
    }
    for (const int side : ProgramIconSides) {
        files << BakedIconName(side);
        if (!Write(MakeProgramIcon(side, RenderLayersWithSvg), out.filePath(files.back())))
            return 1;
    }

    QFile qrc(out.filePath(QStringLiteral("baked.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/baked\">\n";
    for (const QString& file : files)
        list << "  <file>" << file << "</file>\n";
    list << "</qresource>\n</RCC>\n";
    return 0;
}
