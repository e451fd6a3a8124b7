#pragma once

#include <QWidget>

class QEventLoop;
class QKeyEvent;
class QMdiSubWindow;
class ModalDriver;

// Results of a modal show; any other non-zero value is allowed too.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// What closing a form does: refuse, hide it, or release it.
enum class CloseAction { None, Hide, Free };

// Base of every screen of the program.
//
// A form opened modally is owned by its opener, who releases it after
// showModal() returns. A form opened modelessly (as a child of the main
// window) is released when it closes.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Set by a form to what it waits for before it opens a picker; its
    // FormActivate reads the picker's choice by it and sets it back to 0.
    int Tag = 0;

    // Shows the form modally and returns its modal result once it closes
    // (mrCancel when it was just closed). Before returning, the opener (the
    // form that was active, or `opener`) becomes the active form again and its
    // FormActivate runs. A form showing application-modal already (a preview
    // shown while its report is written) stays on the screen as it is.
    int showModal(Form* opener = nullptr);
    bool isShowingModal() const;
    int modalResult() const;
    // Any result but mrNone closes a form shown modally.
    void setModalResult(int result);

    // Released (deleted later) when closed, unless FormClose says otherwise.
    void setReleaseOnClose(bool on);

    // With key preview the form sees every key press before the focused control.
    void setKeyPreview(bool on);
    bool keyPreview() const;
    // With key preview: Enter moves the focus to the next control, like Tab
    // (not in multi-line editors nor on buttons).
    void setEnterAsTab(bool on);

    // The window of the main window's MDI area holding the form, if any.
    QMdiSubWindow* mdiSubWindow() const;

    // Handlers for the screens to override.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Asked first when the form is about to close; false refuses the close.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose(CloseAction& action) { Q_UNUSED(action); }
    // Key press seen first with key preview on; true swallows the key.
    virtual bool FormKeyDown(QKeyEvent& event);

    // Headless runs: the driver is told once each modal loop starts.
    static ModalDriver* setModalDriver(ModalDriver* driver);

    // A form hidden or closed by its own FormShow is hidden once its show has
    // finished: the window is mapped after the show event, so hiding it
    // earlier would leave a window on screen (and registered as modal) that
    // the widget no longer knows about.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void endModalLoop();

    QEventLoop* m_modalLoop = nullptr;
    int m_modalResult = mrNone;
    bool m_releaseOnClose = false;
    bool m_keyPreview = false;
    bool m_enterAsTab = false;
    bool m_showing = false;  // inside QWidget::setVisible(true)
    bool m_hideWhenShown = false;  // hidden by a handler while showing
};
