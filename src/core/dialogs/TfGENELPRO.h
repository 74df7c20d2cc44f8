#pragma once
// The programmable listing report: a banded report built at print time for whatever dataset
// it is given, as a column listing (titles, one line per row, group footers and grand totals
// of the numeric columns) or as a card listing (each row a block of title and value pairs in
// one or more card columns). Positions are worked out in the pixels of the usable page width
// (750 on A4 portrait) and placed on the page in millimetres.

#include "platform/report/Informe.h"

#include <QFont>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TDataSet;

// The Tag of a field the listing leaves out.
constexpr int kCampoOculto = 999;

class TfGENELPRO : public QObject
{
    Q_OBJECT
public:
    explicit TfGENELPRO(QObject* owner = nullptr);
    ~TfGENELPRO() override;

    // ---- inputs (set before previewing or printing) ----
    TDataSet* DataSet = nullptr;
    QString ReportTitle;
    bool Apaisado = false;
    bool EsFormatoFicha = false;
    int NumeroColumnasFicha = 1;   // 1 to 10
    int NumeroLineasMemoFicha = 3; // 1 to 50
    bool SepararPorPaginas = false;
    bool TieneWordWrap = true;
    QString ColumnasConTotales; // "", "Todas" or field names separated by ","
    QString GroupExpression;    // field names joined by "+"
    QString FormatoColumnas;    // relative widths by position, separated by "|"
    bool ListarSoloTotales = false;
    QString TamanioPagina; // "A4" (also when empty) or "A3"
    const QFont* LBFont = nullptr;
    // Whether the first page header after a print request shows the restrictions (the
    // general parameter "ListarRestricciones" is "SI").
    bool ListarRestricciones = false;
    // The restrictions: the text built
    // from the calling window and, when the data come from the designer, its ranges and
    // filters.
    QString Restricciones;
    // What a window's controls say about the listing, in tab order: "Name In Words: text, "
    // for each enabled edit or combo box, "Caption, " for each enabled ticked check box or
    // radio button ("VisualizacionPrevia" left out), then, for a window with analysis-group
    // ranges ("pbRangoGruposAnalisis"), the ranges last chosen.
    static QString RestriccionesDeVentana(const QWidget* Ventana);

    // ---- layout arithmetic ----
    // Usable width in pixels for the orientation and paper.
    static int AnchoUtil(bool apaisado, const QString& tamanio);
    // Column widths: whole part of weight x W / sum of weights.
    static std::vector<int> AnchosColumnas(const std::vector<double>& pesos, int ancho);
    struct TPosicionFicha {
        int Columna = 0;
        int Izquierda = 0;
        int Arriba = 0;
        int Alto = 17; // of the value
    };
    // Card positions of the fields (memo: which of them are memos).
    static std::vector<TPosicionFicha> PosicionesFicha(const std::vector<bool>& memo,
                                                       int columnas, int lineasMemo, int ancho);
    // Column title of a field name.
    static QString TituloColumna(const QString& nombreCampo);

    // Builds the report for the current inputs (also done by Previsualizar and Imprimir).
    TInforme& Construir();
    TInforme& Informe() { return *FInforme; }
    // Fields that are columns, in column order (after Construir).
    QStringList Columnas() const { return FColumnas; }
    // Shows the report in the common preview and returns when it is closed.
    void Previsualizar();
    // Prints without preview through the data module; false when not printed.
    bool Imprimir();

private:
    std::unique_ptr<TInforme> FInforme;
    QStringList FColumnas;
    QStringList FInstrucciones; // the current row's instructions
    bool FTieneInstrucciones = false;
    double FMM = 1; // millimetres per pixel
    int FAncho = 750;

    struct TColumna;
    std::vector<TColumna> PrepararColumnas();
    void ConstruirCabecera();
    void ConstruirPie();
    void ConstruirFicha(const std::vector<TColumna>& columnas);
    void ConstruirColumnas(const std::vector<TColumna>& columnas);
    void ConstruirGrupo(const std::vector<TColumna>& columnas);
    TFuenteInforme FuenteTitulos() const;
    void LeerInstrucciones();
};
