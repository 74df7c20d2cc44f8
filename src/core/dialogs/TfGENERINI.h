#pragma once
// The record editor "Editor de Registro INI": a Name=Value text as a two-column grid (key and
// value; only values are edited), with per-key options that give a value a drop-down list of
// choices or an ellipsis button (ranges, analysis groups, a choice of several values). It
// remembers its place and size between uses.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;
class TStringGrid;

// Whether a key names a password or a key ("Clave...", "Password...", "...APIKey", also with a
// "(...)" suffix): its value is masked on screen and never written to logs or messages.
bool EsClaveSecreta(const QString& Clave);

class TfGENERINI : public TForm
{
    Q_OBJECT
public:
    explicit TfGENERINI(QWidget* parent = nullptr);
    ~TfGENERINI() override;

    TStringGrid* StringGrid = nullptr;
    TLabel* Descripcion = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;
    // Key=option lines (see CargarLineas; "SECRETO" masks the value like a password).
    QStringList OpcionesLineas;

    // Titles of the two columns.
    void SetTitulosColumnas(const QString& Clave, const QString& Valor);
    // One row per Key=Value line; each key's option gives its row a drop-down list (a ","
    // list) or an ellipsis button (options containing "ELLIPSIS").
    void CargarLineas(const QStringList& Lineas);
    // The rows as Key=Value lines, in grid order.
    QStringList LineasEditadas() const;
    // The ellipsis action of a row (from 1).
    void EjecutarElipsis(int Fila);

    // Left, top, width and height at the base resolution (0: the window's own).
    static TFormatoVentana Formato;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CrearEditorLista(int fila, const QString& opcion, const QString& valor);
    void CrearEditorElipsis(int fila, const QString& valor, bool secreto);
    // A key that names a password or key: its value is typed in a masked field.
    void CrearEditorSecreto(int fila, const QString& valor);
    // A key marked "(*)": its row can be neither selected nor edited.
    void BloquearFila(int fila);
    void FijarValor(int fila, const QString& valor);
    QString OpcionDe(const QString& clave) const;
    void AjustarColumnaClave(const QStringList& claves);
};
