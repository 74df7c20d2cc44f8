#pragma once
// "Listado de Fichas de Artículos": the record of each article of a range, with its document
// responsibility and its technical specifications, printed through the print engine with a
// format of the document type "Ficha Articulo". The article window sets the range (and asks
// for direct printing) before it creates the window.

#include "core/dialogs/TfListadoSeleccion.h"

class TEdit;
class TMDAlmacen;

class TfALMALFAR : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfALMALFAR(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Fichas de Artículos"); }
    static const QString kTipoDocumento;
    // What the opener sets before creating the window.
    static QString DesdeArticuloFicha;
    static QString HastaArticuloFicha;
    static bool ImpresionDirecta;

    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    int ArticulosListados() const { return m_listados; }

protected:
    void Listar() override;
    void AlCerrar() override { ImpresionDirecta = false; }

private:
    TMDAlmacen* m_almacen = nullptr;
    QString m_cabecera, m_lineas;
    int m_listados = 0;
};
