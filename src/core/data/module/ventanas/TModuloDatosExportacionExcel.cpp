// Export of a header dataset (and each header's lines) to an Excel workbook, streamed row by
// row so that large tables keep a constant memory.
#include "core/data/components/RecorridoTabla.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/helperlib/TbcExcel.h"
#include "platform/ui/DialogoMensajes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace
{

bool Tiene(const QString& Opciones, const char* opcion)
{
    return Opciones.contains(QLatin1String(opcion));
}

bool EsFechaHora(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

bool EsDecimal(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

bool EsEntero(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
}

bool EsMemo(TFieldType t)
{
    return t == ftMemo || t == ftWideMemo || t == ftFmtMemo;
}

bool EsBlob(TFieldType t)
{
    return t == ftBlob || t == ftGraphic || t == ftBytes || t == ftVarBytes;
}

// The exported fields: those not marked with Tag 999; the header's pictures and files are
// left out of its columns.
QList<TField*> CamposExportados(TDataSet* ds, bool sinBlobs)
{
    QList<TField*> campos;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        if (f->Tag != 999 && !(sinBlobs && EsBlob(f->DataType())))
            campos << f;
    }
    return campos;
}

int AnchoColumnaExcel(const TField* f)
{
    const TFieldType t = f->DataType();
    if (EsDecimal(t))
        return 15;
    if (EsFechaHora(t) || EsEntero(t))
        return 10;
    if (t == ftString || t == ftWideString || t == ftFixedChar)
        return std::min(f->Size(), 255);
    if (EsMemo(t))
        return 40;
    return 0;
}

class TEscritorFilas
{
public:
    explicit TEscritorFilas(TbcExcel& excel, TModuloDatos& modulo)
        : m_excel(excel)
        , m_modulo(modulo)
    {
    }

    void Titulos(const QList<TField*>& campos)
    {
        m_excel.IniciarFilaMasivo(m_fila);
        for (int c = 0; c < campos.size(); ++c)
            m_excel.AsignarValorCeldaStringMasivo(
                m_fila, c + 1, m_modulo.GetMsgIdioma(SepararPalabras(campos[c]->FieldName())));
        Cerrar();
    }

    void Datos(const QList<TField*>& campos)
    {
        m_excel.IniciarFilaMasivo(m_fila);
        for (int c = 0; c < campos.size(); ++c)
            Celda(c + 1, campos[c]);
        Cerrar();
    }

private:
    void Cerrar()
    {
        m_excel.CerrarFilaMasivo();
        ++m_fila;
    }

    void Celda(int columna, const TField* f)
    {
        const TFieldType t = f->DataType();
        if (EsFechaHora(t)) {
            if (TModuloDatos::EsCampoHora(f))
                m_excel.AsignarValorCeldaHoraMasivo(
                    m_fila, columna,
                    f->IsNull() ? QString()
                                : f->AsDateTime().time().toString(QStringLiteral("hh:mm:ss")));
            else
                m_excel.AsignarValorCeldaFechaMasivo(
                    m_fila, columna,
                    f->IsNull() || EsFechaVacia(f->AsDateTime())
                        ? QString()
                        : f->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
        } else if (EsMemo(t)) {
            QString texto = f->AsString();
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            texto.remove(QStringLiteral("<ULTIMALINEA>"));
            m_excel.AsignarValorCeldaStringMasivo(m_fila, columna, texto);
        } else if (EsDecimal(t)) {
            m_excel.AsignarValorCeldaDecimalMasivo(
                m_fila, columna,
                f->IsNull() ? QString()
                            : f->AsString().replace(QLatin1Char(','), QLatin1Char('.')));
        } else if (EsEntero(t)) {
            m_excel.AsignarValorCeldaIntegerMasivo(m_fila, columna, f->AsString());
        } else {
            m_excel.AsignarValorCeldaStringMasivo(m_fila, columna, f->AsString());
        }
    }

    TbcExcel& m_excel;
    TModuloDatos& m_modulo;
    int m_fila = 1;
};

// The chosen file with its ".xlsx"; empty when the export does not go on.
QString ArchivoExcel(TModuloDatos& m, const QString& NombreFichero, bool sinDialogo)
{
    QString fichero = NombreFichero;
    if (!sinDialogo) {
        const QString propuesto = NombreFichero + QStringLiteral(".xlsx");
        fichero = m.ElegirArchivo(
            m.GetMsgIdioma(QStringLiteral("Introducir el Nombre del Fichero de Excel")),
            QStringLiteral("Archivos Excel (*.xlsx)|*.XLSX|Todos los Archivos (*.*)"), propuesto,
            true);
    }
    if (QFileInfo(fichero).fileName().section(QLatin1Char('.'), 0, 0).isEmpty())
        return {};
    if (!fichero.contains(QLatin1String(".xlsx")))
        fichero += QStringLiteral(".xlsx");
    if (!sinDialogo && QFileInfo::exists(fichero)) {
        QString respuesta = QStringLiteral("NO");
        if (MensajeConfirmacion(QStringLiteral("El archivo ya existe. ¿Desea remplazarlo?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
            return {};
    }
    return fichero;
}

void AnchosColumnas(TbcExcel& excel, const QList<TField*>& campos)
{
    excel.IniciarDatosColumnas();
    for (int c = 0; c < campos.size(); ++c)
        if (const int ancho = AnchoColumnaExcel(campos[c]))
            excel.AsignarAnchoColumnaMasivo(c + 1, ancho);
    excel.CerrarDatosColumnas();
}

void OfrecerAbrir(TModuloDatos& m, const QString& fichero)
{
    QString respuesta = QStringLiteral("NO");
    const QString texto =
        m.GetMsgIdioma(QStringLiteral("El resultado ha sido guardado en $Fichero"),
                       QStringLiteral("Fichero=") + fichero) +
        QStringLiteral(". ") +
        m.GetMsgIdioma(QStringLiteral("¿Desea abrir el archivo y visualizar su contenido?"));
    if (MensajeConfirmacion(texto, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const bool abierto = m.AbrirArchivoEscritorio
                             ? m.AbrirArchivoEscritorio(fichero)
                             : QDesktopServices::openUrl(QUrl::fromLocalFile(fichero));
    if (!abierto)
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la aplicación!"));
}

} // namespace

void TModuloDatos::ExportarRegistrosAExcel(TDataSet* DataSetCab, TDataSet* DataSetLin,
                                           const QString& NombreFichero, const QString& Opciones)
{
    const bool sinDialogo = Tiene(Opciones, "SinDialogo");
    if (DataSetLin != nullptr && !DataSetLin->Active())
        DataSetLin = nullptr;
    if (DataSetCab == nullptr || !DataSetCab->Active()) {
        if (!sinDialogo)
            MensajeAviso(QStringLiteral("¡La tabla o consulta debe estar activada previamente!"));
        return;
    }
    const QString fichero = ArchivoExcel(*this, NombreFichero, sinDialogo);
    if (fichero.isEmpty())
        return;
    TbcExcel excel;
    QString error;
    bool ok = excel.CrearDocumentoMasivo(fichero, error);
    bool titulos = true;
    if (ok && !sinDialogo && !Tiene(Opciones, "SinFormatoCampos")) {
        QString respuesta = QStringLiteral("NO");
        titulos = MensajeConfirmacion(
                      QStringLiteral("¿Desea incluir la definición del formato de los campos?"),
                      QStringLiteral("NO"), respuesta) != QLatin1String("NO");
    }
    const bool progreso = ok && !Tiene(Opciones, "Silenciosa");
    if (progreso)
        TProgreso::Instance().MensajeProgreso(QStringLiteral("ON"),
                                              QStringLiteral("Exportar a Excel"),
                                              QStringLiteral("Procesando..."));
    if (ok) {
        const QList<TField*> cabecera = CamposExportados(DataSetCab, true);
        const QList<TField*> lineas =
            DataSetLin ? CamposExportados(DataSetLin, false) : QList<TField*>();
        if (DataSetLin == nullptr)
            AnchosColumnas(excel, cabecera);
        excel.IniciarDatosHoja();
        TEscritorFilas filas(excel, *this);
        TRecorridoTabla cab(DataSetCab);
        const int total = DataSetCab->RecordCount();
        int n = 0;
        for (cab.First(); !cab.Eof(); cab.Next()) {
            ++n;
            if (progreso)
                TProgreso::Instance().MensajeProgreso(
                    {}, QStringLiteral("Exportar a Excel"),
                    QStringLiteral("Exportando %1 de %2").arg(n).arg(total));
            // Without lines one title row heads the sheet; with lines every header has its own.
            if (titulos && (DataSetLin != nullptr || n == 1))
                filas.Titulos(cabecera);
            filas.Datos(cabecera);
            if (DataSetLin == nullptr)
                continue;
            if (titulos)
                filas.Titulos(lineas);
            TRecorridoTabla lin(DataSetLin);
            for (lin.First(); !lin.Eof(); lin.Next())
                filas.Datos(lineas);
        }
        excel.CerrarDatosHoja();
        ok = excel.CerrarDocumentoMasivo(error);
    }
    if (progreso)
        TProgreso::Instance().MensajeProgreso(QStringLiteral("OFF"), {}, {});
    if (!ok) {
        if (!sinDialogo)
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar el archivo!. Motivo: ") +
                         error);
        return;
    }
    if (!sinDialogo)
        OfrecerAbrir(*this, fichero);
}
