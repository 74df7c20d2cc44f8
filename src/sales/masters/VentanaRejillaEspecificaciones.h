#pragma once
// The bulk specification windows: a master code (customer, article or analysis group) with its
// mode switch, one grid row per code of the other side over a working table of the general
// database, the range lines of the current pair below, and the whole-column commands of the
// popup menu. Each window names its tables, columns, master check and the rules that write a
// row back.

#include "platform/ui/Form.h"

#include <QColor>
#include <memory>

class QLineEdit;
class QPushButton;
class TRejillaEspecificaciones;
class TLabel;
class TPopupMenu;
class TXOQDataSource;
class TXOQDBGrid;
class TXOQTable;
class TDataSet;

class TfRejillaEspecificaciones : public TForm
{
    Q_OBJECT
public:
    ~TfRejillaEspecificaciones() override;

    TLabel* LBMaestro = nullptr;
    QLineEdit* EditCodigoMaestro = nullptr;
    QLineEdit* EditDescripcionMaestro = nullptr;
    QPushButton* SpinButtonArriba = nullptr;
    QPushButton* SpinButtonAbajo = nullptr;
    QPushButton* pbGrid_Zoom = nullptr;
    QPushButton* pbConmutar_ModoArticuloCliente = nullptr;
    QPushButton* pbFiltrar_SoloEspecificaciones = nullptr;
    QPushButton* pbSalir = nullptr;
    TXOQTable* Temporal = nullptr;
    TXOQDataSource* DSDetalle = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TXOQTable* EspecificacionRango = nullptr;
    TXOQDataSource* DSEspecificacionRango = nullptr;
    TXOQDBGrid* DBGrid2 = nullptr;
    QWidget* P3 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    QString CodigoMaestroAnt;

    bool ModoArticulo() const;
    // Loads the grid for the code typed (Forzar: even when it did not change).
    void CargarDatos(bool Forzar = false);
    // Whole-column commands on the grid's selected column.
    Q_INVOKABLE void AsignarValorColumnaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void InicializarValorColumnaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConmutar_ModoArticuloClienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // "Ir a un Registro (Buscar)..." (Ctrl+B): the record search of the row side; the grid
    // moves to the chosen code or says it is not there.
    Q_INVOKABLE void IrARegistroClick(QObject* Sender = nullptr);
    // The record search of the master side (double click on the master code): the chosen code
    // is loaded.
    Q_INVOKABLE void BuscarMaestroClick(QObject* Sender = nullptr);
    // The spin button: the next (lower arrow) or previous (upper arrow) master, loaded.
    void MoverMaestro(bool Siguiente);
    // The text colour of a cell of the main grid (Fila: the working table's row; an invalid
    // colour: the grid's own) and the text it shows.
    virtual QColor ColorCelda(int Fila, const QString& Campo) const;
    virtual QString TextoCelda(int Fila, const QString& Campo, const QString& Texto) const;
    // Adds a range line for the current row's pair.
    void NuevaLineaRango();
    TRejillaEspecificaciones* Especificaciones() const { return m_esp.get(); }

protected:
    struct TColumnaRejilla {
        const char* Campo;
        const char* Titulo;
    };
    TfRejillaEspecificaciones(const QString& Nombre, const QString& TablaRangos,
                              const QList<TColumnaRejilla>& Columnas, QWidget* parent);
    // The rules over the working table named Tabla.
    virtual std::unique_ptr<TRejillaEspecificaciones> CrearEspecificaciones(const QString& Tabla) = 0;
    // Caption, master label and first column title of the mode.
    virtual void AplicarModo(bool ModoArticulo) = 0;
    // The master check: its description, or false after the window's message.
    virtual bool ComprobarMaestro(QString& Codigo, QString& Descripcion) = 0;
    virtual int Cargar(bool ModoArticulo, const QString& Codigo) = 0;
    // The range table's key of a row's pair.
    virtual QVariantList ClaveRango(const QString& CodigoFila) const = 0;
    // A new range line for the row's pair; false when it failed.
    virtual bool AgregarLineaRango(const QString& CodigoFila) = 0;
    // The tables of the record searches of the master and row sides and their conditions.
    virtual QString TablaBusqueda(bool Maestro, QString& Filtro) const = 0;
    // A value of a working row.
    QVariant ValorFila(int Fila, const QString& Campo) const;
    // The colours of the marks: a deviation (red) and a pair with ranges (blue).
    static QColor ColorDesviacion();
    static QColor ColorRangos();
    std::unique_ptr<TRejillaEspecificaciones> m_esp;

    // Creates the working table; the window calls it once built.
    void CrearTablaTrabajo();

private:
    void AntesDeGrabarFila(TDataSet* DataSet);
    void FilaCambiada();
    void AplicarColumna(const QVariant& Valor);
    bool m_escribiendo = false;
    QList<TColumnaRejilla> m_columnas;
};
