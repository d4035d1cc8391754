#include "script/avsquote.h"

QString Avs::quotedPath(const QString& path)
{
    // The language has no escapes, and its triple quotes cannot hold every run of quotes.
    return '"' + QString(path).replace('"', QLatin1String(R"("+Chr(34)+")")) + '"';
}
