#include "windows/WindowLayout.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>

namespace windowlayout {

void place(QWidget* control, QRect layout, EdgeFlags edges, int dx, int dy) {
    if (!control) return;
    if (edges.testFlag(Edge::Left) && edges.testFlag(Edge::Right))
        layout.setWidth(layout.width() + dx);
    else if (edges.testFlag(Edge::Right))
        layout.translate(dx, 0);
    if (edges.testFlag(Edge::Top) && edges.testFlag(Edge::Bottom))
        layout.setHeight(layout.height() + dy);
    else if (edges.testFlag(Edge::Bottom))
        layout.translate(0, dy);
    control->setGeometry(layout);
}

namespace {

// The part of a window that must lie on a screen for it to be reached and dragged.
constexpr int kGrip = 32;

qint64 areaOf(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

qint64 squaredDistance(const QRect& rect, const QPoint& point) {
    const qint64 dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const qint64 dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

// The screen holding most of the frame, or the one nearest to it when none holds any.
QScreen* screenFor(const QRect& frame) {
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        const qint64 area = areaOf(available.intersected(frame));
        const qint64 distance = squaredDistance(available, frame.center());
        if (area > bestArea || (bestArea == 0 && area == 0 && distance < bestDistance)) {
            best = screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

bool hasGripOnAScreen(const QRect& frame) {
    const int width = std::min(kGrip, frame.width());
    const int height = std::min(kGrip, frame.height());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect on = screen->availableGeometry().intersected(frame);
        if (on.width() >= width && on.height() >= height) return true;
    }
    return false;
}

// The window's size bounded so that its frame fits `area` (its minimum size aside); false when
// that left it as it was.
bool boundSize(QWidget* window, const QSize& area) {
    const QSize before = window->size();
    const QSize frameExtra = window->frameGeometry().size() - before;
    window->resize(before.boundedTo(area - frameExtra).expandedTo(window->minimumSize()));
    return window->size() != before;
}

// The window moved as little as takes its frame into `area`; one larger than it (its minimum
// size) to its top left corner.
void moveInto(QWidget* window, const QRect& area) {
    const QRect frame = window->frameGeometry();
    window->move(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                 std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
}

// Whether the window system has put its frame around the shown window.
bool isFramed(const QWidget* window) {
    return window->isVisible() && window->frameGeometry() != window->geometry();
}

// Fits the window as fitOntoScreens tells; the area it was fitted into, if any.
std::optional<QRect> fitNow(QWidget* window) {
    QScreen* screen = screenFor(window->frameGeometry());
    if (!screen) return std::nullopt;
    if (!hasGripOnAScreen(window->frameGeometry())) {
        boundSize(window, screen->availableGeometry().size());
        moveInto(window, screen->availableGeometry());
        return screen->availableGeometry();
    }
    // A window may span the screens side by side, but no more; one cut to their size is moved
    // onto them as well.
    const QRect desktop = screen->availableVirtualGeometry();
    if (!boundSize(window, desktop.size())) return std::nullopt;
    moveInto(window, desktop);
    return desktop;
}

// The window system frames a window (title bar, borders) only once it shows; until then its
// frame is its own size. A window fitted into an area before that is fitted into it again as
// soon as its frame is known, so that the frame, too, lies in it.
constexpr const char* kFitWhenFramed = "fitWhenFramed";
class FitWhenFramed : public QObject {
public:
    FitWhenFramed(QWidget* window, const QRect& area) : QObject(window), area_(area) {
        setObjectName(QLatin1String(kFitWhenFramed));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show) &&
            isFramed(window)) {
            window->removeEventFilter(this);
            setParent(nullptr);  // done: a later fit may watch anew
            deleteLater();
            boundSize(window, area_.size());
            moveInto(window, area_);
        }
        return false;
    }

private:
    const QRect area_;
};

}  // namespace

void fitOntoScreens(QWidget* window) {
    // What an earlier fit of this window still waited for is this fit's to decide.
    delete window->findChild<QObject*>(QLatin1String(kFitWhenFramed), Qt::FindDirectChildrenOnly);
    const std::optional<QRect> area = fitNow(window);
    if (area && !isFramed(window)) new FitWhenFramed(window, *area);
}

QFont systemFont() {
    return QApplication::font();
}

QFont smallSystemFont() {
    QFont font = QApplication::font();
    // The Mac's small system font is 11 points beside the ordinary 13.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(7.0, font.pointSizeF() * 11.0 / 13.0));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(9, font.pixelSize() * 11 / 13));
    return font;
}

}  // namespace windowlayout
