/*
 * Prints the route report by flattening several tables into one list of text rows.
 * QuickReportBeforePrint generates the data, works out the columns of each section, builds FFilas
 * sheet by sheet and loads it into a dataset; Ejecutar then prints from that dataset, so it has to
 * come after a successful preparation. While printing, the row number in the dataset leads back to
 * FFilas and FColumnas, which decide the position and style of every cell.
 */
#include "production/masters/windows/TfPRQRLDR2.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

namespace
{
constexpr double kAltoFilaInforme = 5;

// Compares the first Claves values as text, so a number and a string with the same digits match.
// Both rows must hold at least that many values, with their keys in the same leading positions.
bool MismaHojaInforme(const TRecordValues& Fila, const TRecordValues& Ruta, int Claves)
{
    for (int i = 0; i < Claves; ++i)
        if (Fila[i].toString() != Ruta[i].toString())
            return false;
    return true;
}
} // namespace

TfPRQRLDR2::TfPRQRLDR2(const TSeleccionInformeRutas& Seleccion, const QString& CodigoImpreso,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FCodigoImpreso(CodigoImpreso)
    , FMarco([&] {
        // Works on a copy of the caller's options; the title and landscape orientation set here
        // override whatever it brought.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo();
        o.Apaisado = true;
        return o;
    }())
    , FDatos(TInformeRutasAuxiliares::TablasVacias())
{
}

TfPRQRLDR2::~TfPRQRLDR2() = default;

// Returns false, after telling the user, when a query fails or there is nothing to list. A form
// code without a record is not an error: its instructions are treated as empty text.
bool TfPRQRLDR2::QuickReportBeforePrint(TSqlConnection& Empresa, TMDAlmacen* Almacen)
{
    const TSqlResult f =
        Empresa.Execute(QStringLiteral("SELECT Instrucciones FROM IMPRESO WHERE Codigo = ?"), {FCodigoImpreso});
    if (!f.ok) {
        MensajeAviso(f.error);
        return false;
    }
    const auto secciones =
        TInformeRutasAuxiliares::Secciones(f.rows.isEmpty() ? QString() : f.rows[0].value(0).toString());
    QString error;
    TInformeRutasAuxiliares informe(Empresa, Almacen);
    if (!informe.Generar(FSeleccion, FDatos, error)) {
        MensajeAviso(error);
        return false;
    }
    if (FDatos.Rutas.Filas.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    // Column layout needs the generated tables and the frame's width, so it follows Generar. The
    // widest section sets the number of cells: sections of 4, 7 and 5 columns give 7.
    for (int s = 0; s < kSeccionesInforme; ++s) {
        const auto seccion = TSeccionInforme(s);
        FColumnas[size_t(s)] = TInformeRutasAuxiliares::Columnas(TInformeRutasAuxiliares::CamposSeccion(secciones[size_t(s)]),
                                                                 FDatos.Tabla(seccion), FMarco.Ancho());
        FMaxColumnas = std::max(FMaxColumnas, int(FColumnas[size_t(s)].size()));
    }
    ConstruirFilas();
    ConstruirBandas();
    return true;
}

int TfPRQRLDR2::Ejecutar()
{
    return FMarco.Ejecutar(FTemporal.get());
}

// The header is always printed and the other sections depend on the selection. Pie leaves the
// switch and takes the final return.
bool TfPRQRLDR2::Detallar(TSeccionInforme Seccion) const
{
    switch (Seccion) {
    case TSeccionInforme::Cabecera:
        return true;
    case TSeccionInforme::Lineas:
        return FSeleccion.OperacionesInternas;
    case TSeccionInforme::Lineas2:
        return FSeleccion.OperacionesExternas;
    case TSeccionInforme::Lineas3:
        return FSeleccion.Componentes;
    case TSeccionInforme::Lineas4:
        return FSeleccion.Margenes;
    case TSeccionInforme::Pie:
        break;
    }
    return FSeleccion.TotalesFinales;
}

// A block's titles and then a row of values per row of its table that belongs to the sheet. A
// column naming a field its table lacks warns and keeps the text it had before.
void TfPRQRLDR2::Bloque(TSeccionInforme Seccion,
                        const std::function<bool(const TRecordValues&)>& DeLaHoja,
                        std::array<QStringList, kSeccionesInforme>& Anteriores)
{
    if (!Detallar(Seccion))
        return;
    const QList<TColumnaInforme>& columnas = FColumnas[size_t(Seccion)];
    const TTablaInforme& tabla = FDatos.Tabla(Seccion);
    QStringList& anterior = Anteriores[size_t(Seccion)];
    // Padding guarantees a text for each column index before the loop below writes or keeps it.
    while (anterior.size() < columnas.size())
        anterior << QString();
    // The header's titles are given to the page frame in ConstruirBandas, so they get no row here.
    // Other sections add their title row even when no data row belongs to the sheet.
    if (Seccion != TSeccionInforme::Cabecera) {
        QStringList titulos;
        for (const TColumnaInforme& c : columnas)
            titulos << c.Titulo;
        FFilas.append({Seccion, true, titulos});
    }
    for (const TRecordValues& fila : tabla.Filas) {
        if (!DeLaHoja(fila))
            continue;
        for (int i = 0; i < columnas.size(); ++i) {
            const int j = tabla.Indice(columnas[i].Campo);
            if (j < 0)
                MensajeAviso(QStringLiteral("¡El campo ") + columnas[i].Campo +
                             QStringLiteral(" no está disponible en el listado!"));
            else
                anterior[i] = ValorATexto(fila[j]);
        }
        FFilas.append({Seccion, false, anterior});
    }
}

// Each route makes one sheet, with its sections in print order. The previous texts are declared
// outside the loop and so carry over from one sheet to the next.
void TfPRQRLDR2::ConstruirFilas()
{
    FFilas.clear();
    std::array<QStringList, kSeccionesInforme> anteriores;
    for (const TRecordValues& ruta : FDatos.Rutas.Filas) {
        const auto hoja = [&ruta](const TRecordValues& f) { return MismaHojaInforme(f, ruta, 3); };
        Bloque(TSeccionInforme::Cabecera, hoja, anteriores);
        Bloque(TSeccionInforme::Lineas,
               [&](const TRecordValues& f) { return hoja(f) && f[3].toString() == QLatin1String("Interna"); },
               anteriores);
        Bloque(TSeccionInforme::Lineas2,
               [&](const TRecordValues& f) { return hoja(f) && f[3].toString() == QLatin1String("Externa"); },
               anteriores);
        Bloque(TSeccionInforme::Lineas3, hoja, anteriores);
        // Margins match on the first key alone, so two routes that share it both show the same
        // margin rows.
        Bloque(TSeccionInforme::Lineas4,
               [&ruta](const TRecordValues& f) { return MismaHojaInforme(f, ruta, 1); }, anteriores);
        Bloque(TSeccionInforme::Pie, hoja, anteriores);
    }
}

// One detail band serves every row: before each it takes the places of its section's columns,
// bold for titles.
void TfPRQRLDR2::ConstruirBandas()
{
    for (const TColumnaInforme& c : Columnas(TSeccionInforme::Cabecera))
        FMarco.TituloColumna(c.X, c.Ancho, c.Titulo);
    // Field Fila holds the index into FFilas and the texts follow it, so text 2 goes into value 3,
    // field C2. Sections with fewer columns leave the remaining values null.
    QVector<TFieldDef> campos{{QStringLiteral("Fila"), ftInteger, 0}};
    for (int i = 0; i < FMaxColumnas; ++i)
        campos.append({QStringLiteral("C%1").arg(i), ftString, 255});
    QVector<TRecordValues> filas;
    for (int n = 0; n < FFilas.size(); ++n) {
        TRecordValues v(campos.size());
        v[0] = n;
        for (int i = 0; i < FFilas[n].Textos.size(); ++i)
            v[i + 1] = FFilas[n].Textos[i];
        filas.append(v);
    }
    FTemporal = std::make_unique<TDatosConsulta>();
    FTemporal->Cargar(campos, filas);
    TBandaInforme& detalle = FMarco.Informe().AgregarBanda(TTipoBanda::Detalle, kAltoFilaInforme);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    QList<TCampoInforme*> celdas;
    // Position 0 and width 1 are provisional; the handler below sets the real ones before each row
    // prints.
    for (int i = 0; i < FMaxColumnas; ++i)
        celdas << &FMarco.Campo(detalle, 0, 1, QStringLiteral("C%1").arg(i));
    TDataSet* datos = FTemporal.get();
    // Captures this object and the cell pointers, so the report object must stay in place until
    // printing ends.
    detalle.AntesDeImprimir = [this, celdas, datos](TBandaInforme&, bool& Imprimir) {
        const int n = datos->FieldByName(QStringLiteral("Fila"))->Value().toInt();
        if (n < 0 || n >= FFilas.size()) {
            Imprimir = false;
            return;
        }
        const TFilaImpresa& f = FFilas[n];
        const QList<TColumnaInforme>& columnas = FColumnas[size_t(f.Seccion)];
        for (int i = 0; i < celdas.size(); ++i) {
            // Cells beyond the section's columns, or with no width, are hidden. Visibility is set
            // for every row because the previous one may have used a different number of cells.
            celdas[i]->Visible = i < columnas.size() && columnas[i].Ancho > 0;
            if (i < columnas.size()) {
                celdas[i]->X = columnas[i].X;
                celdas[i]->Ancho = columnas[i].Ancho;
            }
            // The style is reset explicitly for data rows, since these same cells may just have
            // printed titles.
            if (f.Titulos)
                celdas[i]->Fuente.Estilo = TFontStyle::fsBold;
            else
                celdas[i]->Fuente.Estilo = 0;
        }
    };
}
