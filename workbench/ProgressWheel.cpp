/*
 * Draws a twelve-spoke wheel that turns while shown: showEvent starts an 80 ms timer, each tick
 * moves step_ on by one modulo twelve and asks for a repaint, and hideEvent stops the timer, so a
 * hidden wheel does no work.
 */
#include "workbench/ProgressWheel.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kSpokes = 12;
}

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor ink = palette().color(QPalette::WindowText);
    QPen pen(ink, std::max<qreal>(1.5, side / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade out.
        const int age = (step_ - i + kSpokes) % kSpokes;
        QColor c = ink;
        // With step_ at 3, spoke 3 has age 0 and alpha 1.0, while spoke 4 has age 11 and alpha 1 −
        // 0.8 × 11/12 ≈ 0.27, so even the faintest spoke stays visible.
        c.setAlphaF(1.0f - 0.8f * float(age) / kSpokes);
        pen.setColor(c);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.44));
        painter.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void ProgressWheel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}
