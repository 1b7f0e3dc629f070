#pragma once
#include "components/keyboard/TextArea.h"
#include "platform/View.h"
#include "views/EditorActionBar.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorMetrics.h"
#include "views/EditorStrings.h"
#include "views/MenuRows.h"

#include <QKeyEvent>
#include <QVariantMap>

class MyViewNavigator;

// The editor view shown in each document tab: the text area, the action bar in its three states,
// the menu and the dialogs. Each editing feature is its own unit; this class is the frame that
// wires them to the text area and the dialogs.
class Main_mobile : public View
{
    Q_OBJECT
public:
    static constexpr char viewKind[] = "Main_mobile";
    explicit Main_mobile(EditorHost &host);
    QString kind() const override { return viewKind; }

    EditorHost &host() const { return m_host; }
    MyViewNavigator *record() const;

    TextArea *are;
    EditorStrings strings;
    EditorMetrics metrics;
    MenuRows dpcol;
    EditorActionBar *bar;
    EditorDialogs *dialogs;
    QString langFerm;
    QString langNoResult;
    int tabBarHeight = 0;
    QVariantMap dataDeac;
    quint32 num = 0;

    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);

    // Places a dialog in the band between the action bar and the banner.
    void centerPopUp(PopUp *popUp);
    // Runs the action of a menu row.
    void listChange(int row);
    // The adjustments to the tab bar after every layout pass.
    void ucAc();
    // A key press of the screen; returns true when the view handled it.
    bool downHandler(QKeyEvent *event);
    // Shows the message box with a text.
    void showMessage(const QString &text);
    void openMenu();
    void applyColourScheme();

signals:
    void menuRowChosen(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void comp();
    void creationCompleteHandler();
    void activ();
    void deactiv();
    void resizeHandler();
    void ats();
    void resPop();
    void fitMenuList();
    void refreshMenuList();
    void layoutTextArea();
    int actionBarHeight() const;

    EditorHost &m_host;
    QString m_state = QStringLiteral("initialState");
};
