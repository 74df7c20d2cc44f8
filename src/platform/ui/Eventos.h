#pragma once
// The event types and small enumerations of the component library the windows are written in.
// Events are std::function members: the framework attaches its standard handler to the ones a
// window leaves empty, and may keep the previous one to chain it.

#include <QChar>
#include <QObject>
#include <functional>

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Modal results: plain integers, as the windows compare and assign them freely.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Key is a Qt::Key_* value; a handler sets it to 0 to swallow the key.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the typed character; a handler sets it to QChar() to swallow it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;
