#pragma once
// "Listado de Documento de Movimientos de Almacén": the movements of a range of numbers and
// articles, each with the number of copies asked, printed through the print engine with a
// format of the document type "Movimiento Almacen".

#include "platform/ui/Form.h"

#include <QStringList>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;
class TStatusBar;

class TfALMALDMO : public TForm
{
    Q_OBJECT
public:
    explicit TfALMALDMO(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfALMALDMO() override;

    static QString Titulo() { return QStringLiteral("Listado de Documento de Movimientos de Almacén"); }
    static const QString kTipoDocumento;

    TComboBox* EditFormatoImpreso = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeMovimiento = nullptr, *HastaMovimiento = nullptr, *NumeroCopias = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    bool Listando = false;
    // Forced output of the print engine ("PDF:" and a file, or a printer).
    QString ImpresoraIncondicional;

    const QStringList& CodigosFormato() const { return m_codigos; }
    // The movements written to the engine's table by the last run, and whether Esc stopped it.
    int MovimientosListados() const { return m_listados; }
    bool Cancelado() const { return m_cancelado; }
    // The engine's table kept after the run (for checks); empty: dropped with the run.
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    bool Comprobar(int& Desde, int& Hasta, int& Copias);
    void Listar(int Desde, int Hasta, int Copias);

    TMDAlmacen* m_almacen = nullptr;
    QStringList m_codigos;
    int m_listados = 0;
    bool m_cancelado = false;
    QString m_tabla;
};
