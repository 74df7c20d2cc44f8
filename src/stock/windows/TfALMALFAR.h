#pragma once
// "Listado de Fichas de Artículos": the record of each article of a range, with its document
// responsibility and its technical specifications, printed through the print engine with a
// format of the document type "Ficha Articulo". The article window sets the range (and asks
// for direct printing) before it creates the window.

#include "platform/ui/Form.h"

#include <QStringList>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;

class TfALMALFAR : public TForm
{
    Q_OBJECT
public:
    explicit TfALMALFAR(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfALMALFAR() override;

    static QString Titulo() { return QStringLiteral("Listado de Fichas de Artículos"); }
    static const QString kTipoDocumento;
    // What the opener sets before creating the window.
    static QString DesdeArticuloFicha;
    static QString HastaArticuloFicha;
    static bool ImpresionDirecta;

    TComboBox* EditFormatoImpreso = nullptr;
    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    bool Listando = false;
    QString ImpresoraIncondicional;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    int ArticulosListados() const { return m_listados; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void Listar();

    TMDAlmacen* m_almacen = nullptr;
    QStringList m_codigos;
    QString m_cabecera, m_lineas;
    int m_listados = 0;
};
