#pragma once
// The text-field viewer: a modal memo bound to one text field of a dataset, to read or edit a
// long text that a grid shows in one line. One viewer serves the whole run; each call binds it
// to a field and unbinds it when the window closes. Also the small grid and text-list routines
// the dialogs share.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class TDataSet;
class TDataSource;
class TDBGrid;
class TDBMemo;
class TField;
class TPanel;

class TfGENEVMEM : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEVMEM(QWidget* parent = nullptr);

    // The viewer of the run, created on first use.
    static TfGENEVMEM* Instancia();

    TPanel* Panel1 = nullptr;
    TDBMemo* DBMemo = nullptr;
    TDataSource* DataSource1 = nullptr;
    // Look-up of the current call: table ";" search index [";" field to append instead of the
    // key]; cleared after every call.
    QString DatosBusquedas;

    // Shows the field for editing and answers the memo's text when the window closes;
    // "CursorAlFinal" in Opciones puts the caret after the last character.
    QString VisualizarAsignarCampoTexto(TDataSet* DataSet, const QString& Titulo,
                                        const QString& Campo, const QString& Opciones = {});
    // Shows the field read-only.
    void VisualizarCampoTexto(TDataSet* DataSet, const QString& Titulo, const QString& Campo);
    // The caption of a call: with an interface language, the translated name of the viewer and
    // the field's abbreviated name in brackets; otherwise the caller's title.
    static QString TituloVisor(const QString& Titulo, const QString& Campo, bool Edicion);
    // The double click of the memo: appends the chosen record's key (or the named field) and
    // a line break, when a look-up is set and the memo may be edited.
    void BuscarDatosDBEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void QuitarLineasFinales();
    void Vincular(TDataSet* DataSet, const QString& Titulo, const QString& Campo, bool Edicion);
    void Desvincular();
};

// The field of the first column (in column order) bound to a field of that name, ignoring
// case; nullptr when none.
TField* CampoColumnaGrid(TDBGrid* Grid, const QString& Campo);
// The field names of the columns bound to a field, in column order, each followed by "," unless
// it comes from the last column.
QString ListaCamposGrid(TDBGrid* Grid);
// Deletes every empty line.
void EliminarLineasVacias(QStringList& Lista);
// The n-th element (from 0) of a text split by the separator ("|" when empty); empty when
// there are fewer.
QString ElementoDeTexto(int n, const QString& Texto, const QString& Separador = {});
// The names (before the first "=") of Name=Value lines, joined by ",".
QString NombresListaValores(const QStringList& Lista);
// Element n of line i.
QString ElementoDeLinea(const QStringList& Lista, int i, int n, const QString& Separador = {});
