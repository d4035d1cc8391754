/*
 * Builds picture files in a temporary folder for tests of code that reads pictures. The
 * constructor makes the named picture and the pipe first, since the SVGs carry their paths, then
 * writes the referring SVGs, the self-contained one and the long-tailed files. svgOf, base64Png
 * and gzipped only produce bytes; write puts them on disk and returns the path that goes into a
 * row. A failure to make a file ends the program, so a test does not run on an incomplete set.
 */
#include "support/hostilepictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

#include <sys/stat.h>
#include <zlib.h>

namespace {

// In bytes, 3 x 1,073,741,824 = 3,221,225,472. The LL is needed because that exceeds a 32-bit int.
constexpr qint64 kTail = 3LL << 30;

// The body comes after the red rectangle and so is painted over it: red remains where a reference
// in the body yields nothing. The prologue goes before the root element, the only place where a
// DOCTYPE or a style sheet instruction may stand.
QByteArray svgOf(const QByteArray& body, const QByteArray& prologue = {})
{
    return prologue
           + R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )x"
             R"x(width="40" height="30"><rect width="40" height="30" fill="red"/>)x"
           + body + "</svg>";
}

QByteArray base64Png(const QColor& color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png.toBase64();
}

/// The bytes packed as gzip packs them, which Qt's SVG reader unpacks by itself.
QByteArray gzipped(const QByteArray& bytes)
{
    z_stream stream = {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    constexpr int kGzipWindow = 16 + MAX_WBITS;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("zlib cannot pack");
    // deflateBound gives the worst case for this stream, so one deflate call with Z_FINISH has
    // room for all of it; hence anything but Z_STREAM_END is an error. The surplus is cut off
    // below.
    QByteArray packed(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    // zlib declares its input pointer without const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("zlib cannot pack");
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

} // namespace

// The pipe's path is taken from m_folder, which must therefore stay declared before m_pipe.
HostilePictures::HostilePictures()
    : m_pipe(m_folder.filePath("fifo.png"))
{
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    m_named = m_folder.filePath("named.png");
    if (!green.save(m_named) || ::mkfifo(QFile::encodeName(m_pipe), 0600) != 0)
        qFatal("No pictures could be made in %s", qPrintable(m_folder.path()));

    const QByteArray named = QFile::encodeName(m_named);
    const QByteArray image = R"x(<image width="40" height="30" href=")x" + named + R"x("/>)x";
    const QByteArray namingSvg = svgOf(image);
    // The delimiter x in these raw strings matters: a plain one would end at the first parenthesis
    // followed by a quote, as in url(#f)". Rows that name other.svg or other.css refer to files
    // that are not made here, while the others lead to the green picture or the pipe.
    m_referring = {
        {"image", write("image.svg", svgOf(image))},
        {"image by its old name",
         write("xlink.svg", svgOf(R"x(<image width="40" height="30" xlink:href=")x" + named + R"x("/>)x"))},
        {"image that is a pipe", write("pipe.svg", svgOf(R"x(<image width="40" height="30" xlink:href=")x"
                                                         + QFile::encodeName(m_pipe) + R"x("/>)x"))},
        {"part of another picture", write("use.svg", svgOf(R"x(<use href="other.svg#part"/>)x"))},
        {"filter of another picture",
         write("filter.svg", svgOf(R"x(<filter id="f"><feImage href=")x" + named
                                   + R"x("/></filter><rect width="40" height="30" filter="url(#f)"/>)x"))},
        {"fill of another picture",
         write("fill.svg", svgOf(R"x(<rect width="9" height="9" fill="url(other.svg#g)"/>)x"))},
        {"style of another picture",
         write("style.svg", svgOf(R"x(<rect width="9" height="9" style="fill: url( 'other.svg#g' )"/>)x"))},
        {"style sheet", write("sheet.svg", svgOf("<style>rect { fill: URL(other.svg#g) }</style>"))},
        {"imported style sheet", write("import.svg", svgOf("<style>@import 'other.css';</style>"))},
        {"linked style sheet",
         write("linked.svg", svgOf({}, R"x(<?xml-stylesheet type="text/css" href="other.css"?>)x"))},
        {"name spelled by an entity",
         write("entity.svg", svgOf(R"x(<image width="40" height="30" href="&n;"/>)x",
                                   "<!DOCTYPE svg [<!ENTITY n \"" + named + "\">]>"))},
        {"picture held in itself that refers to another",
         write("held.svg", svgOf(R"x(<image width="40" height="30" href="data:image/svg+xml;base64,)x"
                                 + namingSvg.toBase64() + R"x("/>)x"))},
        {"packed", write("packed.svgz", gzipped(namingSvg))},
    };
    // The references here are fragments such as #g and #part, or data held inline, so they resolve
    // within the file. The entity holds a namespace address as plain text and names no file to
    // load.
    m_selfContained = write(
        "own.svg",
        svgOf(R"x(<defs><linearGradient id="g"><stop offset="0" stop-color="blue"/></linearGradient>)x"
              R"x(<rect id="part" width="4" height="4"/></defs><style>.a { fill: url(#g) }</style>)x"
              R"x(<use xlink:href="#part"/><rect class="a" x="5" width="4" height="4" fill="url(#g)"/>)x"
              R"x(<image x="10" width="4" height="4" xlink:href="data:image/png;base64,)x"
                  + base64Png(Qt::green) + R"x("/>)x",
              // As some drawing programs write it.
              R"x(<!DOCTYPE svg [<!ENTITY ns_svg "http://www.w3.org/2000/svg">]>)x"));

    QByteArray jpeg;
    QBuffer jpegBuffer(&jpeg);
    jpegBuffer.open(QIODevice::WriteOnly);
    green.save(&jpegBuffer, "jpeg");
    m_longTailed = {{"JPEG with a long tail", write("tail.jpg", jpeg)},
                    {"zeros named as a PNG", write("zeros.png", {})}};
    // Resizing past the end adds zeros without writing them. The JPEG keeps its valid start, while
    // zeros.png, written empty, becomes exactly 3 GiB long and has no PNG signature.
    for (const File& file : m_longTailed) {
        QFile tailed(file.path);
        if (!tailed.resize(tailed.size() + kTail))
            qFatal("%s cannot be made longer", qPrintable(file.path));
    }
}

HostilePictures::~HostilePictures() = default;

void HostilePictures::addRows(const QList<File>& files)
{
    QTest::addColumn<QString>("path");
    for (const File& file : files)
        QTest::newRow(file.row) << file.path;
}

QString HostilePictures::write(const QString& name, const QByteArray& contents) const
{
    QFile file(m_folder.filePath(name));
    // Empty contents pass this check, as 0 bytes written equals a size of 0; zeros.png relies on
    // that.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("%s cannot be written", qPrintable(file.fileName()));
    return file.fileName();
}
