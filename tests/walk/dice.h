#pragma once

#include <QRandomGenerator>
#include <QRect>

/// The source of all the walk's choices.
class Dice
{
public:
    /// Each step gets numbers of its own, so that a box that comes a moment later on a busy machine does
    /// not change all the steps that follow.
    void startStep(quint32 seed, quint32 round, quint32 step)
    {
        const quint32 seeds[] = {seed, round, step};
        m_generator = QRandomGenerator(seeds);
    }

    int below(qsizetype limit) { return m_generator.bounded(int(limit)); }
    int between(int lowest, int highest) { return lowest + below(highest - lowest + 1); }
    bool oneIn(int count) { return below(count) == 0; }
    QPoint pointIn(const QRect& rect)
    {
        return {between(rect.left(), rect.right()), between(rect.top(), rect.bottom())};
    }

    template <typename T>
    T pick(const QList<T>& choices)
    {
        return choices.at(below(choices.size()));
    }

private:
    QRandomGenerator m_generator;
};
