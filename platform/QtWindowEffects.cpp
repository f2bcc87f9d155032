#include "platform/QtWindowEffects.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

#include "platform/ProcessSignals.h"

namespace platform {

namespace {

bool windowingSystemDraws() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// A frameless top-level picture of the window, laid exactly over it, that draws the picture
// folded about its middle by the animation's progress (0 to 1).
class TransitionOverlay : public QWidget {
public:
    TransitionOverlay(const QPixmap& picture, const TransitionRequest& request)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint |
                               Qt::NoDropShadowWindowHint),
          picture_(picture),
          request_(request) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setProgress(double progress) {
        progress_ = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area = rect();
        if (request_.type == 5) {
            // Warp fade: the picture shrinks a little towards its centre and fades away.
            const double scale = 1.0 - 0.2 * progress_;
            painter.setOpacity(1.0 - progress_);
            painter.translate(area.center());
            painter.scale(scale, scale);
            painter.translate(-area.center());
            painter.drawPixmap(area, picture_, QRectF(picture_.rect()));
            return;
        }
        // Flip (and every other effect): the picture turns edge-on at half time and turns back.
        const double fold = std::abs(std::cos(M_PI * progress_));
        const bool vertical = request_.option == 8 || request_.option == 0;
        painter.translate(area.center());
        if (vertical)
            painter.scale(1.0, fold);
        else
            painter.scale(fold, 1.0);
        painter.translate(-area.center());
        painter.drawPixmap(area, picture_, QRectF(picture_.rect()));
    }

private:
    QPixmap picture_;
    TransitionRequest request_;
    double progress_ = 0.0;
};

}  // namespace

bool QtWindowEffects::playTransition(QWidget* window, const TransitionRequest& request,
                                     double seconds) {
    // A quit on a signal plays no effect; nothing was refused, so nothing is reported.
    if (quitSignalled()) return true;
    if (!window || !windowingSystemDraws() || !window->isVisible()) return false;
    const int milliseconds = static_cast<int>(std::lround(seconds * 1000.0));
    if (milliseconds <= 0) return true;

    TransitionOverlay overlay(window->grab(), request);
    overlay.setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    overlay.show();
    // Only the turning picture is seen while it runs; the window itself comes back after.
    const double opacity = window->windowOpacity();
    window->setWindowOpacity(0.0);

    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(milliseconds);
    QObject::connect(&animation, &QVariantAnimation::valueChanged, &overlay,
                     [&overlay](const QVariant& value) { overlay.setProgress(value.toDouble()); });

    // The caller goes on only once the animation has run.
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    execWait(loop, QEventLoop::ExcludeUserInputEvents);
    window->setWindowOpacity(opacity);
    overlay.hide();
    return true;
}

void QtWindowEffects::setTransparency(QWidget* window, double alpha) {
    if (window) window->setWindowOpacity(alpha);
}

}  // namespace platform
