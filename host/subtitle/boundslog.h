#pragma once

#include <QString>

/// What one track asked for beyond a bound, of one kind, told in a single log entry: how many of its cues
/// or styles were bounded, and what the first of them asked for. A track may hold thousands of such cues,
/// and an entry for each would cost more than drawing them.
class BoundsLog
{
public:
    /// The entry reads "<count> <counted>; the first: <what the first asked for>", and gives the line at
    /// which the log was made.
    BoundsLog(const char* source, const char* counted, int line = __builtin_LINE());
    /// Writes the entry, unless it was written before.
    ~BoundsLog();

    BoundsLog(const BoundsLog&) = delete;
    BoundsLog& operator=(const BoundsLog&) = delete;

    /// One more was bounded. The description is kept for the first only.
    void add(const QString& description);
    /// Writes the entry when anything was bounded; what is added later is not told.
    void write();

private:
    const char* m_source;
    const char* m_counted;
    int m_line;
    qsizetype m_count = 0;
    QString m_first;
    bool m_written = false;
};
