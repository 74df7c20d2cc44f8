#pragma once
// "Listado de Etiquetas de Envío": shipping labels for a range of delivery notes, one per
// package of the note, per package of each line, per unit of each line's quantity or a fixed
// number per note, printed through the print engine with a format of the type "Envio" (a
// carrier may name its own). The shipping-label dialog and the carrier shipments preset the
// note before they create the window.

#include "platform/ui/Form.h"

#include <QStringList>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;
class TStatusBar;
class TSqlConnection;

class TfFACTLEEN : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTLEEN(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfFACTLEEN() override;

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Envío"); }
    // What a caller sets before it creates the window.
    static int EtiquetasAlbaranDesde, EtiquetasAlbaranHasta;
    // Print at once without preview and close (cleared when the window closes).
    static bool ListadoDirecto;

    TComboBox* EditFormatoImpreso = nullptr;
    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    // "Por Bultos Albarán", "Por Bultos Línea", "Por Cantidad", "Por Cantidad Fija".
    TComboBox* CantidadEtiquetas = nullptr;
    TEdit* NumeroEtiquetas = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    bool Listando = false;
    // Forced output of the print engine ("PDF:" and a file, or a printer).
    QString ImpresoraIncondicional;
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }
    int EtiquetasListadas() const { return m_etiquetas; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

    // A package count or quantity as a whole number: to the nearest, halves to the even one.
    static int Entero(double Valor);

private:
    bool DatosListadoCorrectos();
    void Listar();
    bool Etiquetas(TSqlConnection& General, const QList<QVariantMap>& Filas);

    TMDAlmacen* m_almacen = nullptr;
    QStringList m_codigos;
    QString m_tabla;
    int m_etiquetas = 0;
};
