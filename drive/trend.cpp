/*
 * Takes the means first, then covariance over variance about them: (50, 100) and (75, 150) give
 * 625 / 312.5 = 2.
 */
#include "drive/trend.h"

double slope(const QList<QPointF>& points)
{
    double x = 0;
    double y = 0;
    for (const QPointF& point : points) {
        x += point.x() / double(points.size());
        y += point.y() / double(points.size());
    }
    double covariance = 0;
    double variance = 0;
    for (const QPointF& point : points) {
        covariance += (point.x() - x) * (point.y() - y);
        variance += (point.x() - x) * (point.x() - x);
    }
    // Needs two different x, or the variance is zero.
    return covariance / variance;
}
