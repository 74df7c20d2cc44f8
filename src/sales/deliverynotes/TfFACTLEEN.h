#pragma once
// "Listado de Etiquetas de Envío": shipping labels for a range of delivery notes, one per
// package of the note, per package of each line, per unit of each line's quantity or a fixed
// number per note, printed through the print engine with a format of the type "Envio" (a
// carrier may name its own). The shipping-label dialog and the carrier shipments preset the
// note before they create the window.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/deliverynotes/RangoAlbaranes.h"

class TComboBox;
class TEdit;
class TMDAlmacen;
class TSqlConnection;

class TfFACTLEEN : public TfListadoSeleccion, public TRangoAlbaranes
{
    Q_OBJECT
public:
    explicit TfFACTLEEN(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Envío"); }
    // What a caller sets before it creates the window.
    static int EtiquetasAlbaranDesde, EtiquetasAlbaranHasta;
    // Print at once without preview and close (cleared when the window closes).
    static bool ListadoDirecto;

    // "Por Bultos Albarán", "Por Bultos Línea", "Por Cantidad", "Por Cantidad Fija".
    TComboBox* CantidadEtiquetas = nullptr;
    TEdit* NumeroEtiquetas = nullptr;
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }
    int EtiquetasListadas() const { return m_etiquetas; }

    // A package count or quantity as a whole number: to the nearest, halves to the even one.
    static int Entero(double Valor);

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override { ListadoDirecto = false; }

private:
    bool Etiquetas(TSqlConnection& General, const QList<QVariantMap>& Filas);

    TMDAlmacen* m_almacen = nullptr;
    QString m_tabla;
    int m_etiquetas = 0;
};
