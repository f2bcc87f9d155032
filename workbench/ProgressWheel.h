#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning wheel that tells the user a long operation is running. It turns only
// while it is visible.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {20, 20}; }
    // The spoke drawn darkest, 0 to 11; advances with every tick of the timer.
    int step() const { return step_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};
