/*
 * Paints two pictures in memory, a mask of rounded corners and a start-up picture of strings and
 * frets. Each accessor draws its picture on the first call, keeps it in a function-local static
 * and hands out a reference to it, so later calls cost nothing and the reference stays good until
 * the program ends. The start-up picture draws text, so Qt's GUI application object must exist
 * before it is first asked for.
 */
#include "PlayerPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pictures {
namespace {

QImage DrawCorners() {
    QImage image(kCornerSize, kCornerSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    const double centre = kCornerSize / 2.0;
    const double radius = kCornerSize / 2.0;
    for (int y = 0; y < kCornerSize; ++y) {
        for (int x = 0; x < kCornerSize; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            // Distances run from pixel centres, hence the 0.5. Pixel (0, 0) lies 20 off in both
            // directions, 800 against a squared radius of 420.25, and stays black; pixel (20, 0)
            // gives 400 and takes the key colour.
            if (dx * dx + dy * dy <= radius * radius) {
                image.setPixel(x, y, kTransparentKey);
            }
        }
    }
    return image;
}

QImage DrawSplash() {
    QImage image(420, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, image.height());
    background.setColorAt(0, QColor(30, 30, 36));
    background.setColorAt(1, QColor(8, 8, 10));
    painter.fillRect(image.rect(), background);
    // Six strings running across, the lowest thickest.
    for (int s = 0; s < 6; ++s) {
        const double y = 60 + s * 18;
        painter.setPen(QPen(QColor(200, 190, 160), 1.0 + s * 0.4));
        painter.drawLine(QPointF(20, y), QPointF(image.width() - 20, y));
    }
    painter.setPen(QPen(QColor(160, 160, 160), 3));
    for (int f = 1; f <= 5; ++f) {
        const double x = 20 + f * 70;
        painter.drawLine(QPointF(x, 52), QPointF(x, 158));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 100, 200));
    // The dots sit midway between frets and strings: x 125 lies between the frets at 90 and 160, y
    // 87 between the strings at 78 and 96.
    painter.drawEllipse(QPointF(125, 87), 9, 9);
    painter.drawEllipse(QPointF(195, 105), 9, 9);
    painter.drawEllipse(QPointF(265, 123), 9, 9);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(250, 250, 100));
    painter.drawText(QRect(0, 170, image.width(), 40), Qt::AlignCenter, QStringLiteral("Twangscope Player"));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(13);
    painter.setFont(small);
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(QRect(0, 208, image.width(), 20), Qt::AlignCenter, QStringLiteral("Starting..."));
    return image;
}

}  // namespace

const QImage& Corners() {
    static const QImage image = DrawCorners();
    return image;
}

const QImage& Splash() {
    static const QImage image = DrawSplash();
    return image;
}

}  // namespace pictures
