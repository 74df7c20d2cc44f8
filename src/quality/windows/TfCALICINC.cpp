#include "quality/windows/TfCALICINC.h"

#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include <iterator>

namespace
{
const QVector<TColumnaConsulta> kColumnasNoConformidad = {
    {"NumeroInforme", "N.Informe", 70},
    {"Fecha", "Fecha", 75},
    {"NumeroDocumento", "N.Documento", 100},
    {"DocumentoRelacionado", "Doc.Relacionado", 100},
    {"Cantidad", "Cantidad", 80, true},
    {"OpAccCorrectora", "Op.Acc.Co.", 60},
    {"FechaResolucion", "Fecha Resol.", 75},
    {"OpCompAccCorrectora", "Op.Comp.Acc.Co.", 60},
    {"FechaComprobacion", "Fecha Comprob.", 75},
    {"CodigoArticulo", "C.Artículo", 100},
    {"CodigoCuenta", "C.Cuenta", 60},
    {"Origen", "Origen", 80},
    {"Situacion", "Situación", 80},
    {"TipoNC", "Tipo NC", 80},
    {"DestinoPiezas", "Destino Piezas", 120},
    {"GrAnalisisDescripcionNC", "G.A.Des.NC", 70},
    {"GrAnalisisRepercusionNC", "G.A.Rep.NC", 70},
    {"GrAnalisisMotivoNC", "G.A.Mot.NC", 70},
    {"GrAnalisisAccCorrectoraNC", "G.A.Acc.Co.NC", 70},
    {"NumeroHDProveedor", "N.H.D.Prov", 60},
    {"NumeroHAccCorrectora", "N.H.Acc.Corr", 60},
    {"NumeroHReparacion", "N.H.Rep", 60},
    {"NumeroHPetDerogacion", "N.H.Pet.Der", 60},
    {"Declarante", "Declarante", 120},
    {"NombreCuenta", "Nombre Cuenta", 200},
    {"DescripcionArticulo", "Descripción Artículo", 200},
    {"CantidadDocumento", "Cantidad Documento", 80, true},
};

// The report's stored columns but its notes (memo columns), as the statement reads them.
const QStringList& ColumnasNoConformidad()
{
    static const QStringList columnas =
        QString::fromLatin1("NumeroInforme,Fecha,Origen,NumeroDocumento,Situacion,Declarante,"
                            "CodigoCuenta,CodigoArticulo,TipoNC,Cantidad,GrAnalisisDescripcionNC,"
                            "GrAnalisisAccInmediataNC,GrAnalisisRepercusionNC,GrAnalisisMotivoNC,"
                            "GrAnalisisAccCorrectoraNC,OpAccCorrectora,FechaPrevistaResolucion,"
                            "FechaResolucion,Coste,OpCompAccCorrectora,FechaComprobacion,"
                            "NumeroHDProveedor,NumeroHAccCorrectora,NumeroHReparacion,"
                            "NumeroHPetDerogacion,DestinoPiezas")
            .split(QLatin1Char(','));
    return columnas;
}

// The names read with the rows, after the stored columns.
const QStringList kNombresNoConformidad = {"NombreOperario", "NombreOperarioComprob",
                                           "NombreCuenta", "DescripcionArticulo"};

QDateTime FechaConsultaNoConformidad(const QLineEdit* e)
{
    return InicioDia(TextoAFechaHora(e->text()).date());
}

// The key of a link of the kind: its document (and for "RE:", "AL:", "OF:" the line or
// sequence after the first "/"), empty when the text is not of that kind or has no number.
QPair<qint64, qint64> ClaveDocumentoNoConformidad(const QString& Prefijo, const QString& Documento)
{
    const QString dato = Prefijo.left(2);
    bool ok = false;
    const qint64 numero =
        DatoDestino(dato, Documento.section(QLatin1Char('/'), 0, 0)).trimmed().toLongLong(&ok);
    if (!ok)
        return {-1, -1};
    if (dato == QLatin1String("II"))
        return {numero, 0};
    bool lineaOk = false;
    const qint64 linea = Documento.section(QLatin1Char('/'), 1, 1).trimmed().toLongLong(&lineaOk);
    return lineaOk ? QPair<qint64, qint64>{numero, linea} : QPair<qint64, qint64>{-1, -1};
}

// What each kind of link reads: its table, the key columns and the quantity (and, for an
// inspection report, its document).
struct TLecturaDocumentoNC {
    const char* prefijo;
    const char* tabla;
    const char* clave;
    const char* linea;
};
const TLecturaDocumentoNC kLecturasNC[] = {
    {"II:", "INSPECC", "NumeroInforme", nullptr},
    {"RE:", "LENTRADA", "NumeroRegistro", "Linea"},
    {"AL:", "LALBARAN", "NumeroAlbaran", "Linea"},
    {"OF:", "OORDEN", "NumeroOrden", "NumeroSecuencia"},
};
} // namespace

TfCALICINC::TfCALICINC(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fCALICINC"), Titulo(), kColumnasNoConformidad)
{
    const QString zetas(20, QLatin1Char('z'));
    EditDesdeInforme =
        Edit("EditDesdeInforme", QStringLiteral("Desde Informe"), QStringLiteral("0"), 0, 0);
    EditHastaInforme =
        Edit("EditHastaInforme", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    EditDesdeDocumento = Edit("EditDesdeDocumento", QStringLiteral("Desde Documento"), {}, 1, 0);
    EditHastaDocumento = Edit("EditHastaDocumento", QStringLiteral("Hasta"), zetas, 1, 1);
    EditDesdeFecha =
        Edit("EditDesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("01/01/1990"), 2, 0);
    EditHastaFecha =
        Edit("EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 2, 1);
    EditDesdeDocRelacionado =
        Edit("EditDesdeDocRelacionado", QStringLiteral("Desde Doc.Relacionado"), {}, 3, 0);
    EditHastaDocRelacionado = Edit("EditHastaDocRelacionado", QStringLiteral("Hasta"), zetas, 3, 1);
    for (QLineEdit* e : {EditDesdeInforme, EditHastaInforme})
        e->setMaxLength(9);
    // The edits take 10 characters unless told: the document bounds take 20.
    for (QLineEdit* e :
         {EditDesdeDocumento, EditHastaDocumento, EditDesdeDocRelacionado, EditHastaDocRelacionado})
        e->setMaxLength(20);
    EditHastaDocumento->setText(zetas);
    EditHastaDocRelacionado->setText(zetas);

    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Resueltos = Situacion("Resueltos", QStringLiteral("Resueltos"), situacion, false);
    NoResueltos = Situacion("NoResueltos", QStringLiteral("No Resueltos"), situacion, true);
    QWidget* tipos = Grupo(QStringLiteral("Tipo No Conformidad"));
    Inutilidad = Situacion("Inutilidad", QStringLiteral("Inutilidad"), tipos, true);
    Recuperable = Situacion("Recuperable", QStringLiteral("Recuperable"), tipos, true);
    Retenida = Situacion("Retenida", QStringLiteral("Retenida"), tipos, true);
    Normal = Situacion("Normal", QStringLiteral("Normal"), tipos, true);
    Improcedente = Situacion("Improcedente", QStringLiteral("Improcedente"), tipos, true);

    pbAccederA_InformeInspeccion =
        Boton("pbAccederA_InformeInspeccion", QStringLiteral("Informe N.C."),
              QStringLiteral("Acceso a la Introducción de Informes de No Conformidad"));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this,
            [this] { pbAccederA_InformeInspeccionClick(); });
    Terminar({QStringLiteral("Cantidad")});
    pbRangoGruposAnalisis->hide();
    connect(pbTotales, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    pbAccederA_InformeInspeccion->setEnabled(
        TRegistroClases::Instance().TieneVentana(ClaseEntrada()));

    // The operators of the current row under the grid.
    auto* fila = new QWidget(this);
    auto* filaLayout = new QHBoxLayout(fila);
    EditOperario = new QLineEdit(fila);
    EditOperario->setObjectName(QStringLiteral("EditOperario"));
    EditOperarioComprobacion = new QLineEdit(fila);
    EditOperarioComprobacion->setObjectName(QStringLiteral("EditOperarioComprobacion"));
    for (auto [texto, e] :
         {std::pair{QStringLiteral("Operario Acción Correctora:"), EditOperario},
          std::pair{QStringLiteral("Operario Comprobación:"), EditOperarioComprobacion}}) {
        e->setReadOnly(true);
        filaLayout->addWidget(new QLabel(texto, fila));
        filaLayout->addWidget(e);
    }
    layout()->addWidget(fila);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const int f = FilaActual();
        EditOperario->setText(
            f < 0 ? QString() : Modelo->Valor(f, QStringLiteral("NombreOperario")).toString());
        EditOperarioComprobacion->setText(
            f < 0 ? QString()
                  : Modelo->Valor(f, QStringLiteral("NombreOperarioComprob")).toString());
    });
    for (QCheckBox* c : QList<QCheckBox*>{Resueltos, NoResueltos} + Tipos())
        connect(c, &QCheckBox::clicked, this, [this] { TipoSituacionClick(); });
    // The first title click sorts descending.
    ProximaOrdenacion.clear();
}

QList<QCheckBox*> TfCALICINC::Tipos() const
{
    return {Inutilidad, Recuperable, Retenida, Normal, Improcedente};
}

bool TfCALICINC::ValidacionDatosOK()
{
    // The four bounds stop at the first wrong one; the boxes are checked whatever they gave.
    bool ok = EsEnteroValido(EditDesdeInforme->text(), QStringLiteral("Desde Informe")) &&
              EsEnteroValido(EditHastaInforme->text(), QStringLiteral("Hasta Informe")) &&
              EsFechaValida(EditDesdeFecha->text(), QStringLiteral("Desde Fecha")) &&
              EsFechaValida(EditHastaFecha->text(), QStringLiteral("Hasta Fecha"));
    bool tipo = false;
    for (const QCheckBox* c : Tipos())
        tipo = tipo || c->isChecked();
    if (!tipo) {
        MensajeAviso(QStringLiteral("¡Debe escoger algun Tipo de No Conformidad!"));
        ok = false;
    }
    if (!Resueltos->isChecked() && !NoResueltos->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe escoger algun Tipo de Situación!"));
        ok = false;
    }
    return ok;
}

QString TfCALICINC::Sentencia(QVariantList& Valores, const QString&, const QString&)
{
    QStringList columnas;
    for (const QString& c : ColumnasNoConformidad())
        columnas << QStringLiteral("N.") + c;
    QStringList condiciones;
    condiciones << CondicionRangoParametros(
        QStringLiteral("N.NumeroInforme"), EditDesdeInforme->text().trimmed().toLongLong(),
        EditHastaInforme->text().trimmed().toLongLong(), false, Valores);
    const QString documento =
        CondicionRangoCodigo(QStringLiteral("N.NumeroDocumento"), EditDesdeDocumento->text(),
                             EditHastaDocumento->text(), Valores);
    if (!documento.isEmpty())
        condiciones << documento;
    condiciones << CondicionRangoParametros(
        QStringLiteral("N.Fecha"), FechaConsultaNoConformidad(EditDesdeFecha),
        FechaConsultaNoConformidad(EditHastaFecha), false, Valores);
    if (Resueltos->isChecked() != NoResueltos->isChecked()) {
        condiciones << QStringLiteral("N.Situacion = ?");
        Valores << (Resueltos->isChecked() ? QStringLiteral("Resuelto")
                                           : QStringLiteral("No Resuelto"));
    } else if (!Resueltos->isChecked()) {
        condiciones << QStringLiteral("(N.Situacion IS NULL OR N.Situacion = ?)");
        Valores << QString();
    }
    QVariantList tipos;
    for (const QCheckBox* c : Tipos())
        if (c->isChecked())
            tipos << c->objectName();
    if (tipos.isEmpty())
        tipos << QString();
    condiciones << QStringLiteral("N.TipoNC IN (") + MarcadoresLista(int(tipos.size())) +
                       QLatin1Char(')');
    Valores << tipos;
    // The names come with the rows: an account is a supplier's for a report from a supplier,
    // a customer's otherwise.
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(", O1.Nombre, O2.Nombre, CASE WHEN N.CodigoCuenta = 0 THEN NULL WHEN "
                          "N.Origen = 'Proveedor' "
                          "THEN P.Nombre ELSE C.Nombre END, A.Descripcion FROM NOCONFM N "
                          "LEFT JOIN OPERARIO O1 ON O1.Codigo = N.OpAccCorrectora "
                          "LEFT JOIN OPERARIO O2 ON O2.Codigo = N.OpCompAccCorrectora "
                          "LEFT JOIN PROVEEDR P ON P.Codigo = N.CodigoCuenta "
                          "LEFT JOIN CLIENTE C ON C.Codigo = N.CodigoCuenta "
                          "LEFT JOIN ARTICULO A ON A.Codigo = N.CodigoArticulo WHERE ") +
           condiciones.join(QStringLiteral(" AND ")) +
           QStringLiteral(" ORDER BY N.Fecha, N.NumeroDocumento");
}

void TfCALICINC::CompletarFilas(TResultadoConsulta& Resultado)
{
    Resultado.Campos =
        ColumnasNoConformidad() + kNombresNoConformidad +
        QStringList{QStringLiteral("DocumentoRelacionado"), QStringLiteral("CantidadDocumento")};
    const int documento = int(ColumnasNoConformidad().indexOf(QStringLiteral("NumeroDocumento")));
    // Each row's link: the first kind its document holds, and its key.
    struct TEnlaceFila {
        int lectura = -1;
        QPair<qint64, qint64> clave;
    };
    QVector<TEnlaceFila> enlaces(Resultado.Filas.size());
    QVector<QList<qint64>> numeros(std::size(kLecturasNC));
    for (int f = 0; f < Resultado.Filas.size(); ++f) {
        QVector<QVariant>& fila = Resultado.Filas[f];
        fila.resize(ColumnasNoConformidad().size() + kNombresNoConformidad.size() + 2);
        const QString texto = fila[documento].toString();
        for (int k = 0; k < int(std::size(kLecturasNC)); ++k) {
            if (!texto.contains(QLatin1String(kLecturasNC[k].prefijo)))
                continue;
            const auto clave =
                ClaveDocumentoNoConformidad(QLatin1String(kLecturasNC[k].prefijo), texto);
            if (clave.first >= 0) {
                enlaces[f] = {k, clave};
                if (!numeros[k].contains(clave.first))
                    numeros[k] << clave.first;
            }
            break;
        }
    }
    TSqlConnection* c = Conexion();
    if (!c)
        return;
    // One statement per kind (and per slice of a long list): the documents and quantities found.
    QVector<QHash<QPair<qint64, qint64>, QPair<QVariant, QVariant>>> leidos(std::size(kLecturasNC));
    for (int k = 0; k < int(std::size(kLecturasNC)); ++k) {
        const TLecturaDocumentoNC& l = kLecturasNC[k];
        const QString linea = l.linea ? QLatin1String(l.linea) : QStringLiteral("0");
        const QString extra = l.linea ? QStringLiteral("NULL") : QStringLiteral("NumeroDocumento");
        for (const QVariantList& trozo : TrozosLista(numeros[k])) {
            const TListaLigada lista = ListaLigada(*c, trozo, QStringLiteral("integer"));
            const TSqlResult r =
                c->Execute(QStringLiteral("SELECT ") + QLatin1String(l.clave) +
                               QStringLiteral(", ") + linea + QStringLiteral(", Cantidad, ") +
                               extra + QStringLiteral(" FROM ") + QLatin1String(l.tabla) +
                               QStringLiteral(" WHERE ") + QLatin1String(l.clave) + lista.Condicion,
                           lista.Valores);
            // A value that cannot be read leaves its fields empty.
            for (const auto& v : r.rows)
                leidos[k].insert({v[0].toLongLong(), v[1].toLongLong()}, {v[2], v[3]});
        }
    }
    const int relacionado = int(Resultado.Campos.size()) - 2;
    for (int f = 0; f < Resultado.Filas.size(); ++f) {
        if (enlaces[f].lectura < 0)
            continue;
        const auto it = leidos[enlaces[f].lectura].constFind(enlaces[f].clave);
        if (it == leidos[enlaces[f].lectura].constEnd())
            continue;
        Resultado.Filas[f][relacionado] = it->second;
        Resultado.Filas[f][relacionado + 1] = it->first;
    }
}

bool TfCALICINC::FilaVisible(int Fila) const
{
    // An inspection's report shows while its inspection's document is in the related range, as
    // the engines compare texts; one whose inspection cannot be read shows.
    if (!Modelo->Valor(Fila, QStringLiteral("NumeroDocumento"))
             .toString()
             .contains(QLatin1String("II:")))
        return true;
    const QVariant relacionado = Modelo->Valor(Fila, QStringLiteral("DocumentoRelacionado"));
    if (relacionado.isNull())
        return true;
    return CodigoEnRango(relacionado.toString(), EditDesdeDocRelacionado->text(),
                         EditHastaDocRelacionado->text());
}

void TfCALICINC::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    Nombre = QStringLiteral("NumeroInforme");
    Campos = {QStringLiteral("NumeroInforme")};
}

void TfCALICINC::TipoSituacionClick()
{
    EjecutarConsulta();
    // The rows in the statement's order: no index until the next "Aplicar".
    ClientDataSet1->QuitarOrden();
    NombreIndice.clear();
    CamposIndice.clear();
    ClientDataSet1->SetFiltrado(false);
    ClientDataSet1->SetFiltrado(true);
    CalcularTotales();
}

void TfCALICINC::FiltrarArticulo(const QString& CodigoArticulo)
{
    ClientDataSet1->AgregarFiltroValor(
        {QStringLiteral("CodigoArticulo"), TFiltroValor::Igual, CodigoArticulo});
    const QSignalBlocker bloqueo(Resueltos);
    Resueltos->setChecked(true);
    pbAplicarClick();
}

TForm* TfCALICINC::pbAccederA_InformeInspeccionClick(QObject*)
{
    const int fila = FilaActual();
    if (fila < 0)
        return nullptr;
    return AbrirDocumento(ClaseEntrada(),
                          QStringLiteral("Introducción de Informes de No Conformidad"),
                          Modelo->Valor(fila, QStringLiteral("NumeroInforme")));
}
