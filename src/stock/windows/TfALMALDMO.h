#pragma once
// "Listado de Documento de Movimientos de Almacén": the movements of a range of numbers and
// articles, each with the number of copies asked, printed through the print engine with a
// format of the document type "Movimiento Almacen".

#include "core/dialogs/TfListadoSeleccion.h"

class TEdit;
class TMDAlmacen;

class TfALMALDMO : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfALMALDMO(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Movimientos de Almacén"); }
    static const QString kTipoDocumento;

    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeMovimiento = nullptr, *HastaMovimiento = nullptr, *NumeroCopias = nullptr;
    // The movements written to the engine's table by the last run, and whether Esc stopped it.
    int MovimientosListados() const { return m_listados; }
    bool Cancelado() const { return m_cancelado; }
    // The engine's table kept after the run (for checks); empty: dropped with the run.
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }

protected:
    // The format and the movement range and copies as whole numbers.
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
    int m_desde = 0, m_hasta = 0, m_copias = 0;
    int m_listados = 0;
    bool m_cancelado = false;
    QString m_tabla;
};
