#pragma once

#include "panels/picture/kxcropsettingwidget.h"
#include "preview/kxmcropassistant.h"
#include "support/kxtest.h"
#include "support/testmodel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

inline constexpr QSize kCropFrame(1280, 720);

inline QRect storedCropArea(const KxEffectModel& model)
{
    const auto value = [&](const char* key) { return model.data(key, EffectType::Crop, kTypeItem).toInt(); };
    return {value(CropKey::Left), value(CropKey::Top), value(CropKey::Width), value(CropKey::Height)};
}

/// The crop panel and the crop assistant on one model. Unless a test moves it, the picture is shown at its
/// own size in the surface's corner, so that a pixel of the one is a pixel of the other.
struct CropFixture
{
    /// A null area leaves the default. An empty ratio means that none is kept.
    explicit CropFixture(const QRect& area = {}, const QString& ratio = CropRatio::Original,
                         const QSize& videoSize = kCropFrame)
        : frame(videoSize)
        , frameRect(QPoint(), videoSize)
    {
        if (!area.isNull()) {
            store(CropKey::Left, area.left());
            store(CropKey::Top, area.top());
            store(CropKey::Width, area.width());
            store(CropKey::Height, area.height());
        }
        store(CropKey::KeepAspectRatio, !ratio.isEmpty());
        if (!ratio.isEmpty())
            store(CropKey::AspectRatio, ratio);
        panel.setSourceInfo(makeSourceInfo(frame));
        panel.setModel(model.get());
        panel.getCropRatio(); // As when the user has chosen the ratio.
        assistant.setModel(model.get());
    }

    QVariant stored(const char* key) const { return model->data(key, EffectType::Crop, kTypeItem); }
    void store(const char* key, const QVariant& value)
    {
        model->setData(key, value, EffectType::Crop, kTypeItem);
    }
    QRect storedArea() const { return storedCropArea(*model); }

    QSpinBox* box(const QString& name) const { return child<QSpinBox>(panel, name + "spinBox"); }
    QRect shownArea() const
    {
        return {box("left")->value(), box("top")->value(), box("width")->value(), box("height")->value()};
    }
    void click(const QString& button) { child<QAbstractButton>(panel, button)->click(); }
    void chooseRatio(const QString& text)
    {
        auto* ratios = child<QComboBox>(panel);
        ratios->setCurrentText(text);
        QCOMPARE(ratios->currentText(), text);
        emit ratios->activated(ratios->currentIndex());
    }

    /// What the assistant draws on a black surface that ends where the picture does.
    QImage draw()
    {
        QImage image(QSize(frameRect.right() + 1, frameRect.bottom() + 1).expandedTo({1, 1}),
                     QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        assistant.drawHelpLine(&painter, frame, frameRect);
        return image;
    }
    void press(const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        draw();
        QMouseEvent event(QEvent::MouseButtonPress, pos, pos, button, button, {});
        assistant.mousePressEvent(&event);
    }
    void move(const QPoint& pos, Qt::MouseButton held = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, pos, pos, Qt::NoButton, held, {});
        assistant.mouseMoveEvent(&event);
    }
    void drag(const QPoint& from, const QPoint& offset, Qt::MouseButton button = Qt::LeftButton)
    {
        press(from, button);
        move(from + offset, button);
        QMouseEvent event(QEvent::MouseButtonRelease, from + offset, from + offset, button, {}, {});
        assistant.mouseReleaseEvent(&event);
    }
    void key(Qt::Key key)
    {
        draw();
        QKeyEvent event(QEvent::KeyPress, key, {});
        assistant.keyPressEvent(&event);
    }

    QSize frame;
    QRect frameRect;
    std::unique_ptr<KxEffectModel> model = makeModel();
    KxCropSettingWidget panel{EffectType::Crop, nullptr, nullptr};
    QWidget surface;
    KxmCropAssistant assistant{&surface, nullptr};
};
