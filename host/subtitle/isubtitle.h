#pragma once

#include "subtitle/export.h"

/// A reader of subtitle files. Paths are in UTF-8.
class ISubTitle
{
public:
    virtual ~ISubTitle() = default;

    /// Whether the file is, by its content, an SRT, SSA or ASS file with at least one cue.
    virtual bool open(const char* path) = 0;
    virtual void close() = 0;
    /// Null when the file can be used as it is; else the path of a temporary file to use in its place,
    /// which the reader owns.
    virtual const char* prepareFile(const char* path) = 0;
};

/// Null on failure.
KXMSUBTITLE_EXPORT ISubTitle* createSubtitle();
/// Frees the reader and sets the pointer to null.
KXMSUBTITLE_EXPORT void destroySubtitle(ISubTitle** reader);
