#pragma once
// The standard dialogs of the component library (open, save, print, printer set-up, font and
// colour) on Qt's dialogs. A dialog component keeps its settings between runs, as it did on a
// form; Execute shows the dialog modally and answers whether the user accepted it, leaving
// the user's choices in the component.
//
// A process-wide answerer can take the user's part: while it is set no window opens, and
// Execute answers what the answerer answers after it has written its choices into the
// component (batch runs and tests have no one to answer a window).

#include "platform/ui/Eventos.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

class TCommonDialog : public QObject
{
    Q_OBJECT
public:
    explicit TCommonDialog(QObject* owner = nullptr);

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    int Tag = 0;
    // Before the dialog shows and after it closes (whatever the answer).
    TNotifyEvent OnShow, OnClose;

    // Shows the dialog (or asks the answerer): true when accepted.
    bool Execute();

    // Takes the user's part for every dialog of the process while set: it receives the
    // component, writes the choices a user would make and answers true for OK, false for
    // Cancel.
    using TRespondedor = std::function<bool(TCommonDialog& Dialogo)>;
    static inline TRespondedor Respondedor;

protected:
    // The real dialog, modal over `padre`: true when accepted, the choices read back.
    virtual bool EjecutarVentana(QWidget* padre) = 0;
    // What an accepted run completes, on either path (default extension, printer...).
    virtual void Aceptado() {}
};

// Sets the answerer for a scope and puts the previous one back at its end.
class TRespuestaDialogos
{
public:
    explicit TRespuestaDialogos(TCommonDialog::TRespondedor respondedor);
    ~TRespuestaDialogos();
    TRespuestaDialogos(const TRespuestaDialogos&) = delete;
    TRespuestaDialogos& operator=(const TRespuestaDialogos&) = delete;

private:
    TCommonDialog::TRespondedor m_anterior;
};

// ---- File dialogs ----

enum TOpenOption : unsigned {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofAllowMultiSelect = 1u << 4,
    ofPathMustExist = 1u << 5,
    ofFileMustExist = 1u << 6,
    ofEnableSizing = 1u << 7,
    ofForceShowHidden = 1u << 8,
};
using TOpenOptions = QFlags<TOpenOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

// The open dialog. Filter: pairs "Description|pattern" joined by "|" ("Excel (*.xlsx)|*.xlsx|
// CSV (*.csv)|*.csv"; a pattern may list several separated by ";"); FilterIndex counts the
// pairs from 1. DefaultExt (with or without its dot) completes a chosen name that has no
// extension: the selected filter's extension when it names one, otherwise DefaultExt.
class TOpenDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* owner = nullptr);

    QString Title;
    QString FileName;
    // Every chosen file (one unless ofAllowMultiSelect).
    QStringList Files;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    QString InitialDir;
    TOpenOptions Options = TOpenOptions(ofHideReadOnly) | ofEnableSizing;

    // The Qt name filters of a filter text, one per pair ("Excel (*.xlsx)"); "*.*" is every
    // file, a missing pattern is taken from the description's parentheses.
    static QStringList FiltrosQt(const QString& Filter);
    // The extension the pattern of filter n (from 1) names ("xlsx"), empty for a wildcard.
    static QString ExtensionFiltro(const QString& Filter, int Indice);
    // Nombre completed with the default extension as an accepted run does.
    QString CompletarExtension(const QString& Nombre) const;

protected:
    bool EjecutarVentana(QWidget* padre) override;
    void Aceptado() override;
    virtual bool Guardar() const { return false; }
};

// The save dialog: the same settings; an existing file is only questioned with
// ofOverwritePrompt (callers ask their own question otherwise).
class TSaveDialog : public TOpenDialog
{
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr);

protected:
    bool Guardar() const override { return true; }
};

// ---- Printer dialogs ----

// The program's current printer, which the printer dialogs choose and set up (as the
// component library's `Printer`). With no printer installed it writes PDF files.
QPrinter& Printer();
// Whether the system has any printer installed.
bool HayImpresorasInstaladas();

enum TPrintDialogOption : unsigned {
    poPrintToFile = 1u << 0,
    poPageNums = 1u << 1,
    poSelection = 1u << 2,
    poWarning = 1u << 3,
    poHelp = 1u << 4,
    poDisablePrintToFile = 1u << 5,
};
using TPrintDialogOptions = QFlags<TPrintDialogOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrintDialogOptions)

enum TPrintRange { prAllPages, prSelection, prPageNums };

// The print dialog: chooses the printer (or a file) of `Printer()` and the pages and copies.
// With no printer installed the only choice is a PDF file. After an accepted run PrinterName
// names the chosen printer (empty when printing to a file) and FileName the file.
class TPrintDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* owner = nullptr);

    TPrintDialogOptions Options;
    TPrintRange PrintRange = prAllPages;
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
    int Copies = 1;
    bool Collate = false;
    bool PrintToFile = false;
    QString PrinterName;
    QString FileName;

    // The printer the dialog works on (by default the program's current one).
    QPrinter& Impresora() const;
    void SetImpresora(QPrinter* impresora) { m_impresora = impresora; }
    // What the last accepted run chose, in words: "Impresora <name>" or
    // "Archivo PDF <file>".
    QString Destino() const;

protected:
    bool EjecutarVentana(QWidget* padre) override;
    void Aceptado() override;

private:
    void PasarAImpresora(QPrinter& impresora) const;
    void LeerDeImpresora(const QPrinter& impresora);
    QString ArchivoPorDefecto() const;
    QPrinter* m_impresora = nullptr;
};

// The printer set-up dialog: paper, orientation and margins of `Printer()`.
class TPrinterSetupDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TPrinterSetupDialog(QObject* owner = nullptr);
    QPrinter& Impresora() const;
    void SetImpresora(QPrinter* impresora) { m_impresora = impresora; }

protected:
    bool EjecutarVentana(QWidget* padre) override;

private:
    QPrinter* m_impresora = nullptr;
};

// ---- Font and colour ----

class TFontDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TFontDialog(QObject* owner = nullptr);
    // The font shown first and, after OK, the one chosen.
    QFont Font;

protected:
    bool EjecutarVentana(QWidget* padre) override;
};

class TColorDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TColorDialog(QObject* owner = nullptr);
    QColor Color = Qt::black;

protected:
    bool EjecutarVentana(QWidget* padre) override;
};
