/*
 * Offers CueDecoder through the ISubTitle interface, as objects made and destroyed by two
 * functions.
 */
#include "subtitle/isubtitle.h"

#include "subtitle/cuedecoder.h"

namespace {

class SubtitleFileReader : public ISubTitle
{
public:
    bool open(const char* path) override
    {
        m_decoder = CueDecoder::open({QString::fromUtf8(path), std::nullopt});
        // Succeeds only if a first cue can be read; the check takes that cue out of the decoder.
        return m_decoder && m_decoder->next();
    }

    void close() override { m_decoder.reset(); }
    const char* prepareFile(const char*) override { return nullptr; }

private:
    std::optional<CueDecoder> m_decoder;
};

} // namespace

ISubTitle* createSubtitle()
{
    return new SubtitleFileReader;
}

void destroySubtitle(ISubTitle** reader)
{
    // The caller's pointer becomes null, so a second call does nothing.
    if (reader)
        delete std::exchange(*reader, nullptr);
}
