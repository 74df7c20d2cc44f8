#pragma once
// "Filtrar Registros de la Tabla": the one filter dialog of the program. Any window passes a
// data set; the user builds conditions (column, operator, value), may save them under a
// description for that table in FILTRO (shared by the company's users) and apply them. A
// keyed table applies the text as its user filter (FiltroUsuario), which refuses anything
// but a plain condition; another data set as its filter expression. A text that is refused
// or fails gives "¡La lista de filtros es incorrecta! Inténtelo de nuevo." and leaves the
// data set unfiltered. Lines built by the dialog quote their value as one SQL literal.

#include "platform/ui/Form.h"

#include <QStringList>

class QAction;
class TBitBtn;
class TComboBox;
class TDataSet;
class TEdit;
class TMemo;
class TXOQTable;

class TfGENEFILT : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEFILT(QWidget* parent = nullptr);

    void FiltrarRegistros(TXOQTable* Tabla);
    void FiltrarRegistros(TDataSet* Tabla);

    Q_INVOKABLE void pb_AgregarClick();
    Q_INVOKABLE void pbRestablecerClick();
    Q_INVOKABLE void GuardarClick();
    Q_INVOKABLE void GuardarComoClick();
    Q_INVOKABLE void EliminarClick();
    // Loads the saved filter shown by the combo into the memo.
    Q_INVOKABLE void EditDescripcionFiltroClick();

    // The key of the filtered data set (logical table name, or the component name).
    QString NombreTabla;
    QStringList ListaTiposCampo;

    TComboBox* EditDescripcionFiltro = nullptr;
    TComboBox* ListaCampos = nullptr;
    TComboBox* Operador = nullptr;
    TEdit* Valor = nullptr;
    TBitBtn* pb_Agregar = nullptr;
    TMemo* MemoFiltros = nullptr;
    TBitBtn* pbAplicar = nullptr;
    TBitBtn* pbCancelar = nullptr;
    TBitBtn* pbRestablecer = nullptr;
    QAction* Guardar = nullptr;
    QAction* GuardarComo = nullptr;
    QAction* Eliminar = nullptr;
    QAction* Salir = nullptr;

private:
    // Fills the dialog for one data set and shows it; true on "Aplicar"/"Restablecer".
    bool Mostrar(TDataSet* Campos, const QString& FiltroActual);
    bool AbrirFILTRO();
    // The saved filters of the key: description -> condition, in key order.
    QList<QPair<QString, QString>> FiltrosGuardados();
    void MostrarGuardados(const QString& Seleccion);
};
