#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// The content area of a window laid out at fixed points: when it changes
// size, each locked control keeps its distance to the edges it is locked to
// (locked to two opposite edges, it stretches).
class LockedArea : public QWidget {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    LockedArea(QWidget* parent, QSize designed);

    // Locks the control at its current geometry, taken as the designed one.
    void Lock(QWidget* control, int edges);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect designed;
        int edges;
    };
    QSize designed;
    QList<Entry> locks;
};
