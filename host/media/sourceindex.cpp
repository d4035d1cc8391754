#include "media/sourceindex.h"

#include "media/ffmpeg.h"
#include "media/sourceindexstore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

using Time = SourceIndex::Time;
using Packet = SourceIndex::Packet;

constexpr qint64 kMicroseconds = 1'000'000;
/// Checked in this order; each stands for itself and, unless it is a multiple of 25, for its NTSC form.
constexpr int kStandardRates[] = {24, 25, 30, 48, 50, 60, 100, 120};
/// Whole indexes kept in memory, so that going back and forth between a few sources reads none again.
constexpr size_t kRecentIndexes = 4;
/// Bytes read before the first picture is made, beyond its group, so that a short file is read whole.
constexpr qint64 kReadAtOnce = 16 * 1024 * 1024;
/// Packets of a sample table read for the stamp at which the first picture is shown.
constexpr int kFirstPicturesToShow = 16;
/// How often a reader that waits for the index looks at its cancel flag.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

/// Formats whose packets the engine stamps by their decoding stamps.
bool stampsByDecoding(std::string_view format)
{
    return format == "mpegts" || format == "mpeg";
}

/// Formats whose sample tables FFmpeg has read whole on opening.
bool hasSampleTable(std::string_view format)
{
    return format.find("mov") != std::string_view::npos || format.find("mp4") != std::string_view::npos;
}

/// While held, readings in the background wait between two packets.
std::mutex g_holdMutex;
std::condition_variable g_released;
bool g_held = false;

QString keyOf(const QFileInfo& file)
{
    return QString("%1|%2|%3")
        .arg(file.absoluteFilePath())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

/// Tells the second field of a picture whose fields are coded apart, which makes no frame of its own.
class FieldPairing
{
public:
    explicit FieldPairing(const AVCodecParameters& parameters)
    {
        // The decoder makes one picture of an H.264 pair of fields, but one of each HEVC field, which thus
        // counts as a frame of its own.
        if (parameters.codec_id != AV_CODEC_ID_H264)
            return;
        // With the stream's own parameters, so that packets that only give their lengths are understood.
        m_context.reset(avcodec_alloc_context3(nullptr));
        m_parser.reset(av_parser_init(parameters.codec_id));
        if (!m_context || !m_parser || avcodec_parameters_to_context(m_context.get(), &parameters) < 0) {
            m_parser.reset();
            return;
        }
        m_parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    }

    bool isSecondField(const AVPacket& packet)
    {
        if (!m_parser || !m_context)
            return false;
        uint8_t* data = nullptr;
        int size = 0;
        av_parser_parse2(m_parser.get(), m_context.get(), &data, &size, packet.data, packet.size, packet.pts,
                         packet.dts, packet.pos);
        const int structure = m_parser->picture_structure;
        const bool field =
            structure == AV_PICTURE_STRUCTURE_TOP_FIELD || structure == AV_PICTURE_STRUCTURE_BOTTOM_FIELD;
        const bool second = field && m_openField && *m_openField != structure;
        m_openField = field && !second ? std::optional(structure) : std::nullopt;
        return second;
    }

private:
    std::unique_ptr<AVCodecParserContext, Av::Releaser<av_parser_close>> m_parser;
    Av::Codec m_context;
    std::optional<int> m_openField;
};

} // namespace

/// The index as it grows, shared by its holders and the thread that reads it.
struct SourceIndex::State
{
    mutable std::mutex mutex;
    mutable std::condition_variable grown;
    std::atomic_bool stop = false;

    QString key;
    QFileInfo file;
    Table table;
    bool whole = false;
    bool damaged = false; ///< Whole only as far as it could be read.
    qint64 fileSize = 0;
    qint64 readUpTo = 0;     ///< Bytes, for the progress.
    Time expectedDuration{}; ///< Of the video, as the container says, for the estimated count.

    // Derived from the packets as they come.
    std::vector<qint64> keys;          ///< Packet numbers.
    std::vector<qint64> countedBefore; ///< Counted packets before each key.
    std::vector<bool> keyHasLeading;   ///< Or its group's leading pictures cannot be told.
    qint64 counted = 0;
    std::optional<qint64> lowest;
    std::optional<qint64> highest;
    /// Over the groups whose every packet is known, so that an estimated rate spans whole groups.
    qint64 countedInWholeGroups = 0;
    std::optional<qint64> lowestInWholeGroups;
    std::optional<qint64> highestInWholeGroups;
    std::optional<qint64> groupLowest;
    std::optional<qint64> groupHighest;
    std::optional<qint64> keyStamp; ///< The presentation stamp of the latest key packet.
    bool firstKeyLeads = false;

    // How the reading stamps the packets, kept between its parts.
    bool presentationStampsAllowed = true;
    std::optional<bool> byPresentation;
    std::optional<qint64> previousStamp;
    qint64 previousDuration = 0;
    std::unique_ptr<FieldPairing> fields;
    qint64 discarded = 0;
    /// Pictures that the decoder never returns, all before the second key packet.
    qint64 neverReturned = 0;
    /// Frames shown before the first returned picture is shown a second time.
    qint64 lead = 0;
    bool firstGroupKnown = false;

    void add(Packet packet, std::optional<qint64> presentation);
    /// A whole index as it was kept, whose packets already carry all that their stamps told.
    void adopt(Table kept);
    /// What the packet of that number adds to the figures, once it is among the table's.
    void count(qint64 number);
    void endGroup();
    void finish();
    Time sinceStart(qint64 stamp) const
    {
        return Time(
            std::llround(double(stamp) * table.timeBaseNumerator / table.timeBaseDenominator * kMicroseconds
                         - double(table.fileStart)));
    }
    FrameRate rateLocked() const;
    qint64 frameCountLocked() const;
    qint64 rankOfKey(size_t key) const { return key == 0 ? 0 : countedBefore[key] - neverReturned; }
};

void SourceIndex::State::add(Packet packet, std::optional<qint64> presentation)
{
    if (!packet.has(Packet::Key) && !keys.empty() && presentation && keyStamp && *presentation < *keyStamp)
        packet = packet.with(Packet::Leading);
    if (packet.has(Packet::Key))
        keyStamp = presentation;
    if (presentation)
        table.firstShown = std::min(table.firstShown.value_or(*presentation), *presentation);
    table.packets.push_back(packet);
    count(qint64(table.packets.size()) - 1);
}

void SourceIndex::State::adopt(Table kept)
{
    table = std::move(kept);
    for (qint64 number = 0; number < qint64(table.packets.size()); ++number)
        count(number);
    finish();
}

void SourceIndex::State::count(qint64 number)
{
    const Packet packet = table.packets[size_t(number)];
    if (packet.has(Packet::Key)) {
        endGroup();
        keys.push_back(number);
        countedBefore.push_back(counted);
        keyHasLeading.push_back(packet.has(Packet::Unstamped));
    } else if (packet.has(Packet::Leading) && !keys.empty()) {
        keyHasLeading.back() = true;
        if (keys.size() == 1) {
            firstKeyLeads = true;
            if (packet.has(Packet::Counted))
                ++neverReturned;
        }
    }
    const qint64 stamp = packet.stamp();
    groupLowest = std::min(groupLowest.value_or(stamp), stamp);
    groupHighest = std::max(groupHighest.value_or(stamp), stamp);
    lowest = std::min(lowest.value_or(stamp), stamp);
    highest = std::max(highest.value_or(stamp), stamp);
    if (packet.has(Packet::Counted)) {
        ++counted;
        // The packets before the first key packet lean on pictures that are not in the file.
        if (keys.empty())
            ++neverReturned;
    }
    if (packet.has(Packet::Discard) && keys.size() <= 1)
        ++discarded;
}

void SourceIndex::State::endGroup()
{
    if (!firstGroupKnown && !keys.empty()) {
        firstGroupKnown = true;
        // Where the first key frame has leading pictures, its own picture comes first; where it has none,
        // the packets before it each hold frame 0 in its place. Discarded packets do the same either way.
        lead = discarded + (firstKeyLeads ? 0 : countedBefore.front());
    }
    countedInWholeGroups = counted;
    if (groupLowest) {
        lowestInWholeGroups = std::min(lowestInWholeGroups.value_or(*groupLowest), *groupLowest);
        highestInWholeGroups = std::max(highestInWholeGroups.value_or(*groupHighest), *groupHighest);
    }
    groupLowest.reset();
    groupHighest.reset();
}

void SourceIndex::State::finish()
{
    // A stream that flags no key frame is decoded from its start.
    if (keys.empty() && !table.packets.empty()) {
        keys.push_back(0);
        countedBefore.push_back(0);
        keyHasLeading.push_back(false);
        neverReturned = 0;
    }
    endGroup();
    if (!firstGroupKnown) {
        firstGroupKnown = true;
        lead = discarded;
    }
    whole = true;
}

FrameRate SourceIndex::State::rateLocked() const
{
    const auto lowStamp = whole ? lowest : lowestInWholeGroups;
    const auto highStamp = whole ? highest : highestInWholeGroups;
    const qint64 frames = whole ? counted : countedInWholeGroups;
    FrameRate rate;
    if (lowStamp && highStamp)
        rate = rateOf(sinceStart(*lowStamp), sinceStart(*highStamp), frames);
    return rate.isValid() ? rate : FrameRate{25, 1};
}

qint64 SourceIndex::State::frameCountLocked() const
{
    if (whole || expectedDuration <= Time::zero())
        return std::max<qint64>(counted, 1);
    const FrameRate rate = rateLocked();
    const qint64 expected =
        av_rescale(expectedDuration.count(), rate.numerator, rate.denominator * kMicroseconds);
    return std::max({counted, expected, qint64(1)});
}

/// Reads the rest of a file's packets on a thread of its own, until it is done or let go.
class SourceIndex::Reading
{
public:
    Reading(std::shared_ptr<State> state, Av::Input input, int video)
        : m_state(std::move(state))
        , m_thread([state = m_state, input = std::move(input), video]() mutable {
            if (readPackets(*state, *input, video, nullptr, false))
                keep(state);
        })
    {}
    ~Reading()
    {
        {
            const std::lock_guard lock(g_holdMutex);
            m_state->stop = true;
        }
        g_released.notify_all();
        m_thread.join();
    }

    /// Until the end, or, when firstGroupOnly is true, until the first group and the first few MiB are read.
    static bool readPackets(State& state, AVFormatContext& input, int video,
                            const std::atomic_bool* cancelled, bool firstGroupOnly);

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

namespace {

std::mutex g_indexesMutex;
/// Indexes still being read, so that two readings of one file share it.
std::map<QString, std::weak_ptr<const SourceIndex>> g_growing;
std::deque<std::pair<QString, std::shared_ptr<const SourceIndex>>> g_recent;

void keepRecent(const QString& key, std::shared_ptr<const SourceIndex> index)
{
    const std::lock_guard lock(g_indexesMutex);
    std::erase_if(g_recent, [&](const auto& each) { return each.first == key; });
    g_recent.emplace_front(key, std::move(index));
    if (g_recent.size() > kRecentIndexes)
        g_recent.pop_back();
}

} // namespace

bool SourceIndex::Reading::readPackets(State& state, AVFormatContext& input, int video,
                                       const std::atomic_bool* cancelled, bool firstGroupOnly)
{
    const Av::Packet packet(av_packet_alloc());
    while (!state.stop && !(cancelled && *cancelled)) {
        if (!firstGroupOnly) {
            std::unique_lock hold(g_holdMutex);
            g_released.wait(hold, [&] { return !g_held || state.stop; });
        }
        if (const int result = av_read_frame(&input, packet.get()); result < 0) {
            const std::lock_guard lock(state.mutex);
            if (state.table.packets.empty())
                return false;
            // What could be read is used, so that no reader waits for ever, but only the whole file is kept.
            state.damaged = result != AVERROR_EOF;
            state.finish();
            state.grown.notify_all();
            return true;
        }
        if (packet->stream_index != video) {
            av_packet_unref(packet.get());
            continue;
        }
        // What the stamps of the whole track are taken from is settled by its first packet.
        state.byPresentation =
            state.byPresentation.value_or(state.presentationStampsAllowed && packet->pts != AV_NOPTS_VALUE);
        qint64 stamp = *state.byPresentation ? packet->pts : packet->dts;
        if (stamp == AV_NOPTS_VALUE)
            stamp = state.previousStamp ? *state.previousStamp + state.previousDuration : 0;
        state.previousStamp = stamp;
        state.previousDuration = packet->duration;

        const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        const bool discard = (packet->flags & AV_PKT_FLAG_DISCARD) != 0;
        const bool second = state.fields && state.fields->isSecondField(*packet);
        const bool unstamped = packet->pts == AV_NOPTS_VALUE;
        const quint8 flags = (key ? Packet::Key : 0) | (discard ? Packet::Discard : 0)
                             | (!discard && !second ? Packet::Counted : 0)
                             | (unstamped ? Packet::Unstamped : 0);
        const std::optional<qint64> presentation =
            unstamped ? std::nullopt : std::optional<qint64>(packet->pts);
        const qint64 position = packet->pos;
        av_packet_unref(packet.get());

        const std::lock_guard lock(state.mutex);
        const bool laterGroup = key && !state.keys.empty();
        state.add(Packet(stamp, position, flags), presentation);
        state.readUpTo = std::max(state.readUpTo, position);
        if (key)
            state.grown.notify_all();
        // A short file is read whole at once, so that its figures are final from the start.
        if (firstGroupOnly && laterGroup && position >= kReadAtOnce)
            return true;
    }
    return false;
}

SourceIndex::SourceIndex(std::shared_ptr<State> state, std::shared_ptr<Reading> reading)
    : m_state(std::move(state))
    , m_reading(std::move(reading))
{}

SourceIndex::~SourceIndex() = default;

std::shared_ptr<const SourceIndex> SourceIndex::read(const QString& path, const std::atomic_bool* cancelled)
{
    const QFileInfo file(path);
    const QString key = keyOf(file);
    {
        const std::lock_guard lock(g_indexesMutex);
        const auto recent = std::ranges::find(g_recent, key, &decltype(g_recent)::value_type::first);
        if (recent != g_recent.end()) {
            auto index = recent->second;
            g_recent.erase(recent);
            g_recent.emplace_front(key, index);
            return index;
        }
        if (const auto found = g_growing.find(key); found != g_growing.end()) {
            if (auto index = found->second.lock())
                return index;
        }
    }

    auto state = std::make_shared<State>();
    state->key = key;
    state->file = file;
    if (std::optional<Table> kept = SourceIndexStore::load(file)) {
        state->adopt(std::move(*kept));
        std::shared_ptr<const SourceIndex> index(new SourceIndex(state, nullptr));
        keepRecent(key, index);
        return index;
    }

    // The reading goes on in the background after the caller's flag may be gone, so the input has none.
    Av::Input input = Av::openInput(path);
    const int video = input ? Av::videoStreamOf(*input) : -1;
    if (video < 0)
        return nullptr;
    Av::readOnlyStream(*input, video);
    const AVStream& stream = *input->streams[video];
    state->table.stream = video;
    state->table.timeBaseNumerator = stream.time_base.num;
    state->table.timeBaseDenominator = stream.time_base.den;
    state->table.fileStart = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    state->fileSize = input->pb ? avio_size(input->pb) : 0;
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE)
        state->expectedDuration = Time(av_rescale_q(stream.duration, stream.time_base, {1, AV_TIME_BASE}));
    else if (input->duration > 0)
        state->expectedDuration = Time(input->duration);
    state->presentationStampsAllowed = !stampsByDecoding(input->iformat->name);
    state->fields = std::make_unique<FieldPairing>(*stream.codecpar);

    if (hasSampleTable(input->iformat->name) && readSampleTable(*state, *input, stream))
        return keep(state);
    if (!Reading::readPackets(*state, *input, video, cancelled, true))
        return nullptr;
    if (state->whole)
        return keep(state);
    std::shared_ptr<const SourceIndex> index(
        new SourceIndex(state, std::make_shared<Reading>(state, std::move(input), video)));
    const std::lock_guard lock(g_indexesMutex);
    std::erase_if(g_growing, [](const auto& each) { return each.second.expired(); });
    g_growing[key] = index;
    return index;
}

bool SourceIndex::readSampleTable(State& state, AVFormatContext& input, const AVStream& stream)
{
    // The container's own table of samples, which FFmpeg read on opening, holds every packet: key frames,
    // discarded ones and where each lies. Its stamps are those of decoding, whose span is that of showing.
    // Its key frames are those from which every later picture decodes, so none has leading pictures.
    const int count = avformat_index_get_entries_count(&stream);
    if (count <= 0)
        return false;
    const std::lock_guard lock(state.mutex);
    state.table.packets.reserve(size_t(count));
    for (int entry = 0; entry < count; ++entry) {
        const AVIndexEntry& sample = *avformat_index_get_entry(const_cast<AVStream*>(&stream), entry);
        const bool discard = (sample.flags & AVINDEX_DISCARD_FRAME) != 0;
        const quint8 flags = ((sample.flags & AVINDEX_KEYFRAME) ? Packet::Key : 0)
                             | (discard ? Packet::Discard : Packet::Counted);
        state.add(Packet(sample.timestamp, sample.pos, flags), std::nullopt);
    }
    state.finish();
    // The table holds no stamps of showing. The earliest is the first key frame's or that of one of the
    // few pictures that lead it, just after it.
    const Av::Packet packet(av_packet_alloc());
    for (int read = 0; read < kFirstPicturesToShow && av_read_frame(&input, packet.get()) >= 0;) {
        if (packet->stream_index == stream.index) {
            ++read;
            if (packet->pts != AV_NOPTS_VALUE)
                state.table.firstShown =
                    std::min<qint64>(state.table.firstShown.value_or(packet->pts), packet->pts);
        }
        av_packet_unref(packet.get());
    }
    return true;
}

std::shared_ptr<const SourceIndex> SourceIndex::keep(const std::shared_ptr<State>& state)
{
    std::shared_ptr<const SourceIndex> index(new SourceIndex(state, nullptr));
    if (state->damaged)
        return index;
    keepRecent(state->key, index);
    // Written on a thread of its own, since a disk that is busy would hold the first picture up.
    QThreadPool::globalInstance()->start(
        [file = state->file, table = state->table] { SourceIndexStore::store(file, table); });
    return index;
}

bool SourceIndex::isFinal() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->whole;
}

std::optional<double> SourceIndex::progress() const
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->whole)
        return std::nullopt;
    return m_state->fileSize > 0 ? std::clamp(double(m_state->readUpTo) / double(m_state->fileSize), 0.0, 1.0)
                                 : 0.0;
}

qint64 SourceIndex::frameCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->frameCountLocked();
}

Time SourceIndex::start() const
{
    const std::lock_guard lock(m_state->mutex);
    const std::optional<qint64> first =
        m_state->table.firstShown ? m_state->table.firstShown : m_state->lowest;
    return first ? m_state->sinceStart(*first) : Time{};
}

FrameRate SourceIndex::rate() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->rateLocked();
}

qint64 SourceIndex::lead() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->lead;
}

std::chrono::milliseconds SourceIndex::duration() const
{
    const std::lock_guard lock(m_state->mutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        timeOfFrame(m_state->frameCountLocked(), m_state->rateLocked()));
}

Time SourceIndex::timeOfFrame(qint64 frame) const
{
    return timeOfFrame(frame, rate());
}

qint64 SourceIndex::frameAt(Time time) const
{
    const std::lock_guard lock(m_state->mutex);
    return frameAt(time, m_state->rateLocked(), m_state->frameCountLocked());
}

Time SourceIndex::timeOfFrame(qint64 frame, FrameRate rate)
{
    // Rounded up, so that the millisecond that a frame reports finds that frame again.
    return Time(av_rescale_rnd(frame, rate.denominator * kMicroseconds, rate.numerator, AV_ROUND_UP));
}

qint64 SourceIndex::frameAt(Time time, FrameRate rate, qint64 frameCount)
{
    if (time < Time::zero())
        return 0;
    const qint64 frame =
        av_rescale_rnd(time.count(), rate.numerator, rate.denominator * kMicroseconds, AV_ROUND_DOWN);
    return std::min(frame, frameCount - 1);
}

bool SourceIndex::hasFrame(qint64 frame, const std::atomic_bool* cancelled) const
{
    std::unique_lock lock(m_state->mutex);
    while (!m_state->whole && m_state->counted <= frame) {
        if (cancelled && *cancelled)
            return false;
        m_state->grown.wait_for(lock, kWaitStep);
    }
    return frame < m_state->counted;
}

std::optional<SourceIndex::Way> SourceIndex::wayTo(qint64 frame, const std::atomic_bool* cancelled) const
{
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    const auto rankOf = [&] { return std::max<qint64>(frame - state.lead, 0); };
    // The group of the wanted picture is whole once a later key frame is known.
    while (!state.whole && !(state.firstGroupKnown && state.rankOfKey(state.keys.size() - 1) > rankOf())) {
        if (cancelled && *cancelled)
            return std::nullopt;
        state.grown.wait_for(lock, kWaitStep);
    }
    if (state.keys.empty())
        return std::nullopt;
    const qint64 lastRank = std::max<qint64>(state.counted - state.neverReturned - 1, 0);
    const qint64 rank = std::min(rankOf(), lastRank);
    size_t key = 0;
    while (key + 1 < state.keys.size() && state.rankOfKey(key + 1) <= rank)
        ++key;
    // Leading pictures lean on the group before.
    const size_t first = key > 0 && state.keyHasLeading[key] ? key - 1 : key;
    const Packet& start = state.table.packets[size_t(state.keys[first])];
    return Way{state.keys[first], state.keys[key], state.rankOfKey(key), rank,
               start.position(),  start.stamp()};
}

std::optional<qint64> SourceIndex::packetAt(qint64 position) const
{
    if (position < 0)
        return std::nullopt;
    const std::lock_guard lock(m_state->mutex);
    const std::vector<Packet>& packets = m_state->table.packets;
    // Packets lie one after the other in the file in nearly every format; the others are searched through.
    const auto found = std::ranges::lower_bound(packets, position, {}, &Packet::position);
    if (found != packets.end() && found->position() == position)
        return found - packets.begin();
    const auto anywhere = std::ranges::find(packets, position, &Packet::position);
    return anywhere != packets.end() ? std::optional<qint64>(anywhere - packets.begin()) : std::nullopt;
}

int SourceIndex::stream() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->table.stream;
}

void SourceIndex::holdReadings(bool held)
{
    {
        const std::lock_guard lock(g_holdMutex);
        g_held = held;
    }
    g_released.notify_all();
}

QString SourceIndex::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/kxeffectedit/sources";
}

FrameRate SourceIndex::rateOf(Time first, Time last, qint64 frames)
{
    if (frames < 2 || last <= first)
        return {};
    const qint64 interval = (last - first).count() / (frames - 1);
    return interval > 0 ? snapped(FrameRate::reduced(kMicroseconds, interval)) : FrameRate{};
}

FrameRate SourceIndex::snapped(FrameRate rate)
{
    const double value = rate.toDouble();
    for (const int standard : kStandardRates) {
        const double ntsc = standard / 1.001;
        const double tolerance = (standard - ntsc) / 2;
        if (std::abs(value - standard) < tolerance)
            return {standard, 1};
        if (standard % 25 != 0 && std::abs(value - ntsc) < tolerance)
            return FrameRate::reduced(standard * 1000, 1001);
    }
    return rate;
}
