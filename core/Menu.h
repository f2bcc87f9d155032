#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The one menu bar of the program: menus File, Edit, Send, Encryption and Help with their 35
// items. A Qt menu bar belongs to one window, so each window gets its own bar holding the same
// shared menus and actions.
class mMenu : public QObject {
    Q_OBJECT
public:
    static mMenu& instance();

    // The item of that name (title items, separators and commands alike); null when unknown.
    QAction* item(const QString& name) const;
    // The menu under a title item ("FileMenu" ... "HelpMenu").
    QMenu* menu(const QString& titleName) const;
    QList<QMenu*> menus() const;
    // Every item name in building order.
    QStringList itemNames() const;

    // Gives the window a bar with the shared menus.
    void installOn(QMainWindow* window) const;

private:
    mMenu();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void keep(QMenu* menu);

    QList<QMenu*> menus_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> titles_;
    QStringList names_;
};
