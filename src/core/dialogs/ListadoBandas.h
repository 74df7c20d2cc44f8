#pragma once
// The frame every banded listing of the program stands on, built once on the report engine:
// an A4 report (landscape unless told) whose page header holds the company logo, the listing's
// title, the company name and the column titles the listing adds; on its first page, under the
// logo, the restrictions of the selection window that started the run (general parameter
// "ListarRestricciones"); a page footer with the page number, the company name and "Impreso el"
// with the date and time of the run (left out under the setting "DesactivarFechaHoraEnListados").
// The company's report style is applied before the run, which goes to the common preview, the
// printer or a PDF file.

#include "platform/report/Informe.h"

#include <QString>

#include <memory>

class QWidget;
class TDataSet;
struct TRestriccionesCabecera;

struct TOpcionesListadoBandas
{
    QString Titulo;
    bool Apaisado = true;
    // The left and right margins (mm).
    double MargenLateral = 10;
    // The selection window that started the run: what its controls hold is the restrictions.
    const QWidget* VentanaSeleccion = nullptr;
    // Preview on screen first; otherwise straight to the printer.
    bool Previsualizar = true;
    // "PDF:" and a file: the run writes that file, with no preview and no printer.
    QString ImpresoraIncondicional;
};

class TListadoBandas
{
public:
    explicit TListadoBandas(const TOpcionesListadoBandas& Opciones);
    ~TListadoBandas();
    TListadoBandas(const TListadoBandas&) = delete;
    TListadoBandas& operator=(const TListadoBandas&) = delete;

    TInforme& Informe() { return *FInforme; }
    TBandaInforme& CabeceraPagina() { return *FCabecera; }
    // The usable width of the page and the top of the column titles in the page header (mm).
    double Ancho() const { return FAncho; }
    static constexpr double kTopTitulos = 21;
    // A column title of the page header, in bold navy; it moves down with the restrictions.
    TEtiquetaInforme& TituloColumna(double X, double AnchoColumna, const QString& Texto,
                                    TAlineacion Alineacion = TAlineacion::Izquierda);
    // A field of the dataset in a band, in the listings' small print; numbers go right.
    TCampoInforme& Campo(TBandaInforme& Banda, double X, double AnchoColumna, const QString& NombreCampo,
                         const QString& Formato = {}, TAlineacion Alineacion = TAlineacion::Izquierda);
    // The sum of a field over the records since it was last printed, in bold, right-aligned.
    TTotalInforme& Suma(TBandaInforme& Banda, double X, double AnchoColumna, const QString& NombreCampo,
                        const QString& Formato);
    // A bold label of a band.
    TEtiquetaInforme& Etiqueta(TBandaInforme& Banda, double X, double AnchoColumna, const QString& Texto);
    // The restrictions printed on the first page (empty when none are printed).
    QString Restricciones() const;

    // Runs the report over the dataset: previews, prints or writes the PDF. Answers the pages
    // written to a PDF file (0 for the preview and the printer).
    int Ejecutar(TDataSet* Datos);

private:
    std::unique_ptr<TInforme> FInforme;
    std::unique_ptr<TRestriccionesCabecera> FRestricciones;
    TBandaInforme* FCabecera = nullptr;
    TOpcionesListadoBandas FOpciones;
    double FAncho = 0;
    int FTitulos = 0;
    void ConstruirCabecera();
    void ConstruirRestricciones();
    void ConstruirPie();
};

// A run of several listings printed behind one print dialog: the module's print dialog is asked
// once when the run starts and, while the run lives, the frames that print (no preview, no
// "PDF:" file) go to the printer chosen there without asking again. A run the user cancelled
// prints nothing. Runs do not nest: an inner one leaves the outer one in charge.
class TTandaImpresionListados
{
public:
    explicit TTandaImpresionListados(const QString& Documento);
    ~TTandaImpresionListados();
    TTandaImpresionListados(const TTandaImpresionListados&) = delete;
    TTandaImpresionListados& operator=(const TTandaImpresionListados&) = delete;

    // Whether the dialog was accepted (the run's listings may print).
    bool Aceptada() const { return FAceptada; }
    // The run in course, or none.
    static const TTandaImpresionListados* Actual();

private:
    bool FAceptada = false;
    bool FPropia = false;
};
