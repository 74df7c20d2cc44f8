/*
 * Turns a report's stored settings into the properties of the listing window, which then shows
 * Datos either as cards or as columns with groups and totals.
 */
#include "tools/query/windows/ListadoInforme.h"

#include "tools/query/DefinicionInforme.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENELPRO.h"
#include "platform/db/dataset/DataSet.h"

namespace IP = InformePersonalizado;

void PrepararListadoInforme(TfGENELPRO& Listado, const QString& Instrucciones, TDataSet* Datos, bool SoloTotales)
{
    const IP::TDefinicion definicion = IP::LeerInstrucciones(Instrucciones);
    const IP::TOpciones opciones = IP::LeerOpciones(definicion.Opciones);
    Listado.SepararPorPaginas = opciones.SepararPorPaginas;
    Listado.EsFormatoFicha = opciones.Ficha;
    Listado.ListarSoloTotales = SoloTotales;
    // A card listing has no column formats, groups or totals, so they are emptied here and values
    // left from an earlier use of Listado do not survive.
    if (opciones.Ficha) {
        Listado.NumeroColumnasFicha = opciones.ColumnasFicha;
        Listado.NumeroLineasMemoFicha = opciones.LineasMemoFicha;
        Listado.FormatoColumnas.clear();
        Listado.GroupExpression.clear();
        Listado.ColumnasConTotales = QStringLiteral("Ninguna");
    } else {
        Listado.FormatoColumnas = definicion.FormatoColumnas;
        Listado.ColumnasConTotales = IP::ColumnasConTotales(definicion.Sumatorios);
        Listado.GroupExpression = IP::GroupExpression(definicion.Grupos);
        const QList<double> anchos = IP::LeerFormatoColumnas(definicion.FormatoColumnas);
        // Widths and fields are paired by position up to the shorter of the two, and a null Datos
        // skips the loop. With widths 10, -1, 20 and four fields, the second field is hidden and
        // the fourth is left alone.
        for (int i = 0; Datos && i < Datos->FieldCount() && i < anchos.size(); ++i)
            if (anchos[i] == -1)
                Datos->Fields(i)->Tag = kCampoOculto;
    }
    Listado.DataSet = Datos;
    Listado.TieneWordWrap = false;
    Listado.Apaisado = opciones.Apaisada;
}
