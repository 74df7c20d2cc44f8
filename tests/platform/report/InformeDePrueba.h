/*
 * Fills an in-memory dataset with sales rows worked out from their number and lays out the bands
 * of a report that lists them. Nothing comes from the clock or from chance, so a test can foresee
 * each row, total and page. The report refers to the dataset only by its column names; the caller
 * opens the dataset and attaches it with SetDataSet. Band heights decide how many rows a page
 * holds, so changing one moves the page breaks that tests expect.
 */
#pragma once
// A sales listing over an in-memory dataset: customers as groups, amounts with group, page,
// running and final totals, "Página X de Y" in the page header.

#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/Informe.h"

#include <QDate>

#include <cmath>

// Rows: CODIGO 1..n, CLIENTE "Cliente A".. in runs of `porCliente`, FECHA, IMPORTE.
inline void LlenarVentas(TMemoryDataSet& ds, int filas, int porCliente)
{
    // The values appended below follow this order, and tests read the rows by index: 1 is the
    // customer and 3 the amount.
    ds.columns = {{"CODIGO", ftInteger, 0},
                  {"CLIENTE", ftString, 30},
                  {"FECHA", ftDate, 0},
                  {"IMPORTE", ftFloat, 0}};
    for (int i = 1; i <= filas; ++i) {
        // Whole division makes the runs: with 55 rows a customer, rows 1 to 55 are A and row 56
        // starts B. porCliente must not be zero, and more than 26 customers run past the letter Z.
        const QString cliente =
            QStringLiteral("Cliente %1").arg(QChar(u'A' + (i - 1) / porCliente));
        // Rounded to whole cents before the 10 is added, so amounts lie between 10 and 22.50. Row
        // 1 gives 37 * 1.25 + 0.5 = 46.75, rounded to 47, so 10.47; row 2 gives 10.94.
        const double importe = std::round((i * 37 % 1000) * 1.25 + 0.5 * (i % 3)) / 100.0 + 10;
        ds.source.append(
            {i, cliente, QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(0, 0)), importe});
    }
}

inline void CrearListadoVentas(TInforme& informe, bool conGrupo)
{
    informe.Titulo = QStringLiteral("Listado de ventas");
    informe.Fecha = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    TFuenteInforme negrita;
    negrita.Estilo = TFontStyle::fsBold;

    TBandaInforme& cabecera = informe.AgregarBanda(TTipoBanda::CabeceraPagina, 10);
    cabecera.Agregar<TEtiquetaInforme>(0, 0, 100, 5, QStringLiteral("TARVELO INDUSTRIAL, S.L."))
        .Fuente = negrita;
    // PAGINAS is the final page count, which is known only once the whole report has been laid
    // out.
    auto& pagina = cabecera.Agregar<TExpresionInforme>(
        120, 0, 70, 5, QStringLiteral("'Página ' + STR(PAGINA) + ' de ' + STR(PAGINAS)"));
    pagina.Alineacion = TAlineacion::Derecha;
    cabecera.Agregar<TFiguraInforme>(0, 7, 190, 1, TFiguraInforme::TForma::LineaHorizontal);

    TBandaInforme& titulo = informe.AgregarBanda(TTipoBanda::Titulo, 12);
    auto& textoTitulo = titulo.Agregar<TExpresionInforme>(0, 2, 190, 8, QStringLiteral("TITULO"));
    textoTitulo.Fuente.Tamano = 16;
    textoTitulo.Alineacion = TAlineacion::Centro;

    TBandaInforme& columnas = informe.AgregarBanda(TTipoBanda::CabeceraColumnas, 6);
    columnas.Agregar<TEtiquetaInforme>(0, 0, 20, 5, QStringLiteral("Código")).Fuente = negrita;
    columnas.Agregar<TEtiquetaInforme>(25, 0, 50, 5, QStringLiteral("Cliente")).Fuente = negrita;
    columnas.Agregar<TEtiquetaInforme>(80, 0, 30, 5, QStringLiteral("Fecha")).Fuente = negrita;
    auto& cImporte = columnas.Agregar<TEtiquetaInforme>(115, 0, 35, 5, QStringLiteral("Importe"));
    cImporte.Fuente = negrita;
    cImporte.Alineacion = TAlineacion::Derecha;
    auto& cAcumulado =
        columnas.Agregar<TEtiquetaInforme>(155, 0, 35, 5, QStringLiteral("Acumulado"));
    cAcumulado.Fuente = negrita;
    cAcumulado.Alineacion = TAlineacion::Derecha;

    if (conGrupo) {
        // Groups break where CLIENTE changes from one row to the next, so the rows must come with
        // each customer's together, as LlenarVentas leaves them.
        TBandaInforme& grupo = informe.AgregarGrupo(QStringLiteral("CLIENTE"), 7, 8);
        grupo.RepetirEnPaginaNueva = true;
        grupo.Agregar<TExpresionInforme>(0, 1, 120, 5, QStringLiteral("'>> ' + CLIENTE")).Fuente =
            negrita;
        // The footer prints with the group's last record, so CLIENTE still names the customer
        // being totalled and not the next one.
        auto& nombre = grupo.Pie->Agregar<TExpresionInforme>(0, 1, 110, 5,
                                                             QStringLiteral("'Total ' + CLIENTE"));
        nombre.Fuente = negrita;
        // ReiniciarAlImprimir is left as it is: the total starts again after printing, which makes
        // it a total of each group.
        auto& total = grupo.Pie->Agregar<TTotalInforme>(115, 1, 35, 5, TFuncionTotal::Suma,
                                                        QStringLiteral("IMPORTE"));
        total.Formato = QStringLiteral("#,##0.00");
        total.Alineacion = TAlineacion::Derecha;
        total.Fuente = negrita;
        // A count needs no expression; it counts the rows printed. The mask adds its text after
        // the figure, as in "55 reg.".
        auto& cuenta =
            grupo.Pie->Agregar<TTotalInforme>(155, 1, 35, 5, TFuncionTotal::Cuenta, QString());
        cuenta.Formato = QStringLiteral("0 reg.");
        cuenta.Alineacion = TAlineacion::Derecha;
    }

    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QStringLiteral("CODIGO"));
    detalle.Agregar<TCampoInforme>(25, 0, 50, 5, QStringLiteral("CLIENTE"));
    detalle.Agregar<TCampoInforme>(80, 0, 30, 5, QStringLiteral("FECHA"));
    auto& importe = detalle.Agregar<TCampoInforme>(115, 0, 35, 5, QStringLiteral("IMPORTE"));
    importe.Formato = QStringLiteral("#,##0.00");
    importe.Alineacion = TAlineacion::Derecha;
    auto& acumulado = detalle.Agregar<TTotalInforme>(155, 0, 35, 5, TFuncionTotal::Suma,
                                                     QStringLiteral("IMPORTE"));
    // Without this the column would start again after every row and only repeat the amount. Kept,
    // the first two rows show 10.47 and 21.41.
    acumulado.ReiniciarAlImprimir = false;
    acumulado.Formato = QStringLiteral("#,##0.00");
    acumulado.Alineacion = TAlineacion::Derecha;

    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 10);
    resumen.Agregar<TFiguraInforme>(0, 0, 190, 1, TFiguraInforme::TForma::LineaHorizontal);
    resumen.Agregar<TEtiquetaInforme>(0, 2, 60, 5, QStringLiteral("Total general")).Fuente =
        negrita;
    auto& general = resumen.Agregar<TTotalInforme>(115, 2, 35, 5, TFuncionTotal::Suma,
                                                   QStringLiteral("IMPORTE"));
    general.ReiniciarAlImprimir = false;
    general.Formato = QStringLiteral("#,##0.00");
    general.Alineacion = TAlineacion::Derecha;
    general.Fuente = negrita;

    TBandaInforme& pie = informe.AgregarBanda(TTipoBanda::PiePagina, 8);
    pie.Agregar<TEtiquetaInforme>(0, 2, 60, 5, QStringLiteral("Suma de la página"));
    // Starts again each time the footer prints, so each page adds up only its own rows, and the
    // page sums together give the final total.
    auto& sumaPagina =
        pie.Agregar<TTotalInforme>(115, 2, 35, 5, TFuncionTotal::Suma, QStringLiteral("IMPORTE"));
    sumaPagina.Formato = QStringLiteral("#,##0.00");
    sumaPagina.Alineacion = TAlineacion::Derecha;
}
