#pragma once
// The modal pick form shared by the request pick ("Seleccionar las Solicitudes a Incorporar")
// and the quote pick ("Seleccionar las Ofertas a Incorporar"): the documents of a supplier and
// reference in the upper grid, the open lines of the current one in the lower grid, each with
// its mark, the quantity to take and the state its source line is to take. The lines are read
// when the user leaves or searches a reference box. After "&Conforme" LTemporal holds the
// marked lines of every document by document and line; after "&Cancelar" it is empty. The
// window writes nothing.

#include "core/dialogs/SeleccionLineasDocumento.h"
#include "purchasing/orders/SeleccionLineasOfP.h"

#include <QVariant>

#include <functional>

class QLineEdit;
class TXOQDatabase;

class TfSeleccionLineasOfP : public TfSeleccionLineasDocumento
{
    Q_OBJECT
public:
    ~TfSeleccionLineasOfP() override;

    enum TColumnaLinea { colMarca, colArticulo, colDescripcion, colCantidad, colEstado, colEntrega };

    QLineEdit* EditCodigoProveedor = nullptr;
    QLineEdit* EditNombreProveedor = nullptr;
    QLineEdit* EditNuestraReferencia = nullptr;
    QLineEdit* EditDescripcionNuestraReferencia = nullptr;

    // The record search (table, filter) answering the chosen row's key; null when cancelled.
    // Unset: the program's record search.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    // Before showing: nothing listed, the supplier preset (0 for none) shown with its name.
    void Preparar(int Proveedor);
    // After closing: LTemporal keeps the marked lines (accepted) or nothing.
    void Terminar(bool Aceptado);
    // Preparar, the modal showing, Terminar; answers LTemporal.
    QList<TLineaSeleccionOfP> Importacion(int Proveedor);
    const QList<TLineaSeleccionOfP>& LTemporal() const { return m_elegidas; }
    TSeleccionLineasOfP& Seleccion() { return m_seleccion; }

    // Leaving the supplier box: a typed code must exist (its name shown), else the warning.
    bool EditCodigoProveedorExit();
    // Leaving either reference box: the documents and lines again.
    void EditNuestraReferenciaExit();
    // Double click or F2 on a search box: the record search, then the documents again.
    void BuscarDatosDBEdit(QLineEdit* Edit);
    void Cargar();

protected:
    TfSeleccionLineasOfP(TTipoSeleccionOfP Tipo, const QString& Nombre, const QString& Titulo,
                         TXOQDatabase* Database, QWidget* Owner);
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

    QList<TFilaSeleccion> FilasDocumentos() const override;
    QList<TFilaSeleccion> FilasLineas(int Documento) const override;
    void MarcarDocumento(int Documento) override;
    void MarcarLinea(int Indice) override;
    void CambiarCantidad(int Indice, double Cantidad) override;
    bool CambiarEstado(int Indice, const QString& Estado) override;
    // Out of a modal showing, the form stays open with the choice kept.
    void TerminarSinModal(bool Aceptado) override { Terminar(Aceptado); }

private:
    void CrearControles();
    QString TablaDocumentos() const;
    TXOQDatabase* m_db;
    TSeleccionLineasOfP m_seleccion;
    QList<TLineaSeleccionOfP> m_elegidas;
};
