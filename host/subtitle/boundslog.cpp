/*
 * Counts what was bounded and keeps the first description, for one log entry.
 */
#include "subtitle/boundslog.h"

#include "foundation/kxlog.h"

BoundsLog::BoundsLog(const char* source, const char* counted, int line)
    : m_source(source)
    , m_counted(counted)
    , m_line(line)
{}

BoundsLog::~BoundsLog()
{
    write();
}

void BoundsLog::add(const QString& description)
{
    if (m_count++ == 0)
        m_first = description;
}

void BoundsLog::write()
{
    // The count is tested first, so a write with nothing to tell does not use up the entry.
    if (m_count == 0 || std::exchange(m_written, true))
        return;
    KX_LOG(m_source,
           QString("%1 %2; the first: %3").arg(m_count).arg(QString::fromLatin1(m_counted), m_first));
}
