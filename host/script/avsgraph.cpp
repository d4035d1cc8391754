#include "script/avsgraph.h"

#include "media/colourconversion.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Avs {
namespace {

/// A fraction, since FFmpeg reads a decimal point by the user's locale.
QString rateText(FrameRate frameRate)
{
    return QString("%1/%2").arg(frameRate.numerator).arg(frameRate.denominator);
}

/// Whether colour at half resolution survives the cuts and joins of this picture.
bool allowsHalfColour(const Picture* picture)
{
    QPoint origin;
    if (const auto* crop = std::get_if<Operation::Crop>(&picture->operation))
        origin = crop->origin;
    const std::array lengths{origin.x(), origin.y(), picture->size.width(), picture->size.height()};
    return picture->colours == Colours::Rgb
           || std::ranges::all_of(lengths, [](int length) { return length % 2 == 0; });
}

/// Which plane of which input each plane of the mix is, green, blue and red.
std::array<PictureGraph::Plane, 3> planesOf(const Operation::Mix& mix)
{
    // Of the red, green and blue in the planes of a frame of RGB.
    static constexpr int kPlaneOfChannel[] = {2, 0, 1};
    std::array<PictureGraph::Plane, 3> planes;
    for (size_t input = 0; input < mix.channels.size(); ++input)
        planes[size_t(kPlaneOfChannel[input])] = {int(input), kPlaneOfChannel[int(mix.channels[input])]};
    return planes;
}

/// The filters of one operation. Between two operations a frame's timestamp is its number.
struct Filters
{
    QString operator()(const Operation::Decode&) const { return numbered(); }
    QString operator()(const Operation::ChangeRate&) const { return numbered(); }

    QString operator()(const Operation::Scale&) const
    {
        // Filters that join pictures insist that their pixels have one shape.
        return conversionFilters(picture.size, picture.colours == Colours::Rgb ? "gbrp" : yuvFormat);
    }

    QString operator()(const Operation::Crop& crop) const
    {
        return QString("crop=%1:%2:%3").arg(size()).arg(crop.origin.x()).arg(crop.origin.y());
    }

    QString operator()(const Operation::Pad& pad) const
    {
        return QString("pad=%1:%2:%3").arg(size()).arg(pad.origin.x()).arg(pad.origin.y());
    }

    QString operator()(const Operation::DeleteFrame& deletion) const
    {
        return QString("select='not(eq(pts,%1))',setpts='PTS-gt(PTS,%1)'").arg(deletion.frame);
    }

    QString operator()(const Operation::Stack& stack) const
    {
        QString filters = stack.orientation == Qt::Horizontal ? "hstack," : "vstack,";
        // Stacking forgets it, which would shift the colours of an HD video.
        if (picture.colourMatrix)
            filters += QString("setparams=colorspace=%1,").arg(*picture.colourMatrix);
        return filters + renumbered();
    }

    QString operator()(const Operation::Mix& mix) const
    {
        return PictureGraph::mixFilter(planesOf(mix)) + ',' + renumbered();
    }

    QString operator()(const Operation::Interleave&) const { return "interleave," + renumbered(); }

    /// What an input passes through on its way into the operation; empty for nothing.
    QString onInput(size_t input) const
    {
        if (is<Operation::Interleave>(picture) && input == 1)
            return renumbered() + ",setpts=PTS+1";

        // Unlike the stacking filters, mergeplanes would end with its shortest input.
        const int missing =
            qRound((picture.inputs[input]->secondsLost - picture.secondsLost) * picture.frameRate.toDouble());
        if (is<Operation::Mix>(picture) && missing > 0)
            return QString("tpad=stop_mode=clone:stop=%1").arg(missing);
        return {};
    }

    QString size() const { return QString("%1:%2").arg(picture.size.width()).arg(picture.size.height()); }
    QString numbered() const { return "fps=" + rateText(picture.frameRate); }
    QString renumbered() const { return "settb=1/(" + rateText(picture.frameRate) + ')'; }

    const Picture& picture;
    const char* yuvFormat;
};

bool isOfEachFrame(const Picture& picture)
{
    return is<Operation::Scale>(picture) || is<Operation::Crop>(picture) || is<Operation::Pad>(picture);
}

/// The pictures of the result, and those at its ends that the player makes of each frame alone, outside its
/// graph: the work of those needs nothing but the frame, so that several frames can be made at once.
struct Ingredients
{
    explicit Ingredients(const Picture& result)
        : all(ingredients(result))
        , yuvFormat(std::ranges::all_of(all, allowsHalfColour) ? "yuv420p" : "yuv444p")
    {
        QHash<const Picture*, int> readers;
        for (const Picture* picture : all) {
            for (const PicturePtr& input : picture->inputs)
                ++readers[input.get()];
        }
        const auto readerOf = [this](const Picture* picture) {
            const auto reader = std::ranges::find_if(all, [picture](const Picture* part) {
                return std::ranges::any_of(
                    part->inputs, [picture](const PicturePtr& input) { return input.get() == picture; });
            });
            return reader == all.end() ? nullptr : *reader;
        };

        // What the source's frames pass one by one on their way into the graph, or into a rate change,
        // which mixes them as they come.
        for (const Picture* part = all.front(); readers.value(part) == 1;) {
            const Picture* next = readerOf(part);
            if (!isOfEachFrame(*next))
                break;
            ofEachSourceFrame.push_back(next);
            part = next;
        }
        afterSource = ofEachSourceFrame.empty() ? all.front() : ofEachSourceFrame.back();
        if (const Picture* next = readers.value(afterSource) == 1 ? readerOf(afterSource) : nullptr;
            next && is<Operation::ChangeRate>(*next))
            rateChange = next;

        for (const Picture* part = &result;
             part != afterSource && part != rateChange && isOfEachFrame(*part) && readers.value(part) <= 1;
             part = part->inputs.front().get())
            ofEachShownFrame.insert(ofEachShownFrame.begin(), part);
        graphResult = ofEachShownFrame.empty() ? &result : ofEachShownFrame.front()->inputs.front().get();
        // Mixing planes is copying them, which the player saves by taking them from where they lie.
        if (is<Operation::Mix>(*graphResult))
            mixOutside = graphResult;
    }

    /// Not written into the graph.
    bool isOutside(const Picture* picture) const
    {
        const auto holds = [picture](const std::vector<const Picture*>& parts) {
            return std::ranges::find(parts, picture) != parts.end();
        };
        return holds(ofEachSourceFrame) || holds(ofEachShownFrame) || picture == mixOutside;
    }

    static QString filtersOf(const std::vector<const Picture*>& parts, const char* yuvFormat)
    {
        QStringList filters;
        for (const Picture* part : parts)
            filters << std::visit(Filters{*part, yuvFormat}, part->operation);
        return filters.join(',');
    }

    std::vector<const Picture*> all; ///< The source first.
    const char* yuvFormat;
    std::vector<const Picture*> ofEachSourceFrame; ///< From the source on.
    const Picture* afterSource = nullptr;          ///< The last of those, or the source.
    const Picture* rateChange = nullptr;           ///< Reads afterSource, if any does.
    std::vector<const Picture*> ofEachShownFrame;  ///< Up to the result.
    const Picture* graphResult = nullptr;          ///< What the first of those reads, or the result.
    const Picture* mixOutside = nullptr; ///< The graph result, where it mixes the channels of others.
};

class GraphWriter
{
public:
    QString write(const Ingredients& parts)
    {
        // A label can be read only once, so a picture is split into one for each of its readers.
        if (parts.mixOutside) {
            for (size_t input = 0; input < parts.mixOutside->inputs.size(); ++input)
                m_unread[parts.mixOutside->inputs[input].get()] << newLabel();
        } else {
            m_unread[parts.graphResult] << "[out]";
        }
        for (const Picture* picture : parts.all) {
            if (picture == parts.rateChange || picture == parts.all.front() || parts.isOutside(picture))
                continue;
            for (const PicturePtr& input : picture->inputs)
                m_unread[input.get()] << newLabel();
        }

        for (const Picture* picture : parts.all) {
            if (parts.isOutside(picture) || (parts.rateChange && picture == parts.all.front()))
                continue;
            const Filters filters{*picture, parts.yuvFormat};
            const bool first = picture == parts.all.front() || picture == parts.rateChange;
            QString chain = first ? "[in]" : takeInputs(filters);
            chain += std::visit(filters, picture->operation);
            // The graph begins where the frames that the source passes on alone enter it.
            const QStringList outputs =
                m_unread.value(picture == parts.all.front() ? parts.afterSource : picture);
            if (outputs.size() > 1)
                chain += QString(",split=%1").arg(outputs.size());
            m_chains << chain + outputs.join(QString());
        }
        if (parts.mixOutside)
            endInMixed(Filters{*parts.mixOutside, parts.yuvFormat});
        return m_chains.join(';');
    }

private:
    /// The pictures that are mixed, each at an output of its own.
    void endInMixed(const Filters& mix)
    {
        for (size_t input = 0; input < mix.picture.inputs.size(); ++input) {
            const QString before = mix.onInput(input);
            m_chains << m_unread[mix.picture.inputs[input].get()].takeFirst()
                            + (before.isEmpty() ? "null" : before) + QString("[out%1]").arg(input);
        }
    }

    QString takeInputs(const Filters& filters)
    {
        QString labels;
        for (size_t i = 0; i < filters.picture.inputs.size(); ++i) {
            QString label = m_unread[filters.picture.inputs[i].get()].takeFirst();
            if (const QString before = filters.onInput(i); !before.isEmpty()) {
                const QString from = std::exchange(label, newLabel());
                m_chains << from + before + label;
            }
            labels += label;
        }
        return labels;
    }

    QString newLabel() { return QString("[p%1]").arg(m_labelCount++); }

    QStringList m_chains;
    QHash<const Picture*, QStringList> m_unread;
    int m_labelCount = 0;
};

} // namespace

PictureGraph pictureGraph(const Picture& picture, double displayAspectRatio)
{
    const Ingredients parts(picture);
    PictureGraph graph{GraphWriter().write(parts), picture.size, displayAspectRatio, picture.frameRate};
    graph.sourceFilters = Ingredients::filtersOf(parts.ofEachSourceFrame, parts.yuvFormat);
    // The source's own numbering is the player's, since the frames are mixed one by one.
    if (parts.rateChange)
        graph.sourceRateChange = RateChange{parts.all.front()->frameRate, parts.rateChange->frameRate};
    if (parts.mixOutside)
        graph.mixedPlanes = planesOf(std::get<Operation::Mix>(parts.mixOutside->operation));
    graph.shownFilters = Ingredients::filtersOf(parts.ofEachShownFrame, parts.yuvFormat);
    return graph;
}

} // namespace Avs
