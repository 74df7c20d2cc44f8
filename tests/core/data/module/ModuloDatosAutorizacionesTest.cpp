// Process, table and saved-query rights, filters on calculated fields and emptied fields.
#include "ModuloDatosAFixture.h"

#include "platform/db/dataset/MemoryDataSet.h"

namespace
{

// Checks which processes, tables and saved queries a user may reach, how filters act on calculated
// values, and how fields are emptied. The rights tests write user rows first and then query the
// module. The filter and field tests use an in-memory data set instead, and skip themselves when
// Pg() holds because no engine takes part in them.
class ModuloDatosAutorizaciones : public ModuloDatosATest
{
};

TEST_P(ModuloDatosAutorizaciones, ProcessesAndTables)
{
    // Restrictions are Name=list lines inside the user's configuration text, split by \r\n, with
    // commas between the entries. ANA and CONF both have CLIENTE listed, so a different answer for
    // them can come only from the user type.
    Usuarios({{"ANA", "Normal", "",
               "ProcesosNoAutorizados=Facturacion,Cierre\r\nTablasNoAccesibles=CLIENTE,ARTICULO"},
              {"CONF", "Configurador", "", "TablasNoAccesibles=CLIENTE"}});
    struct Caso {
        const char* proceso;
        bool autorizado;
    } procesos[] = {
        {"Facturacion", false}, {"Factura", false}, {"Cierre", false}, {"Inventario", true}};
    // Factura is refused although the list holds only Facturacion, so a process is also blocked
    // when its name is just the beginning of a listed one.
    for (const Caso& caso : procesos)
        EXPECT_EQ(modulo->EsProcesoAutorizado("ANA", caso.proceso), caso.autorizado)
            << caso.proceso;
    struct CasoTabla {
        const char* usuario;
        const char* tabla;
        bool accesible;
    } tablas[] = {{"ANA", "CLIENTE", false},
                  {"ANA", "CLIENTES", true},
                  {"ANA", "ARTICULO", false},
                  {"ANA", "PROVEEDOR", true},
                  {"CONF", "CLIENTE", true}};
    // The entry CLIENTE does not block the longer CLIENTES. The Configurador user reaches CLIENTE
    // in spite of the entry in its own list.
    for (const CasoTabla& caso : tablas)
        EXPECT_EQ(modulo->EsTablaAccesible(caso.usuario, caso.tabla), caso.accesible)
            << caso.usuario << " " << caso.tabla;
    EXPECT_FALSE(MensajeMostrado("categoría"));
}

TEST_P(ModuloDatosAutorizaciones, SavedQueries)
{
    // ANA takes PERFIL as her profile user and LUIS has none, so a query granted to PERFIL must
    // open for ANA and stay shut for LUIS.
    Usuarios({{"PERFIL"}, {"ANA", "Normal", "PERFIL"}, {"LUIS"}});
    Tabla("FILTRO");
    ASSERT_TRUE(Empresa()
                    .Execute("INSERT INTO FILTRO (NombreTabla, Descripcion, Instrucciones) VALUES "
                             "('SQL', 'Ventas', 'UsuariosAutorizados=PERFIL,OTRO'), "
                             "('SQL', 'Libre', 'Otra=1'), "
                             "('SQL', 'O''Brien', 'UsuariosAutorizados=LUIS')")
                    .ok);
    struct Caso {
        const char* consulta;
        const char* usuario;
        bool autorizada;
    } casos[] = {{"Ventas", "ANA", true},    {"Ventas", "LUIS", false}, {"Libre", "LUIS", true},
                 {"NoExiste", "LUIS", true}, {"O'Brien", "LUIS", true}, {"O'Brien", "ANA", false},
                 {"Ventas", "ADMIN", true}};
    // A query with no UsuariosAutorizados line, or with no row at all, is open to the user asking.
    // That is why O'Brien is tried with ANA too: if the quote broke the look-up, the query would
    // count as unknown and she would get true instead of false. ADMIN passes without being listed.
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->EsConsultaSQLAutorizada(caso.consulta, caso.usuario), caso.autorizada)
            << caso.consulta << " " << caso.usuario;
}

TEST_P(ModuloDatosAutorizaciones, FiltersOnCalculatedFields)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    TMemoryDataSet ds;
    // CODIGO is an ordinary column, so it has no place in the value lists below: position 0 is
    // CANTIDAD, 1 is IMPORTE and 2 is NOMBRE.
    ds.columns = {{"CODIGO", ftInteger, 0}};
    ds.source = {{1}};
    ds.AddField("CANTIDAD", ftInteger, 0, fkCalculated);
    ds.AddField("IMPORTE", ftFloat, 0, fkCalculated);
    ds.AddField("NOMBRE", ftString, 20, fkCalculated);
    ds.Open();
    // A filter reads field;operator;value. Field names ignore case, but text values do not, so abc
    // differs from ABC. Decimals use a comma: 2.5 passes >= 2,5 and fails >= 2,6. Text that is no
    // number, such as "x" in CANTIDAD, compares as 0.
    struct Caso {
        QVariantList datos;
        QStringList filtros;
        bool pasa;
    } casos[] = {
        {{5, 2.5, "abc"}, {}, true},
        {{5, 2.5, "abc"}, {"cantidad;=;5"}, true},
        {{5, 2.5, "abc"}, {"CANTIDAD;=;6"}, false},
        {{5, 2.5, "abc"}, {"IMPORTE;>=;2,5", "IMPORTE;<=;3"}, true},
        {{5, 2.5, "abc"}, {"IMPORTE;>=;2,6"}, false},
        {{5, 2.5, "abc"}, {"NOMBRE;=;ABC"}, false},
        {{5, 2.5, "abc"}, {"NOMBRE;<=;abd"}, true},
        {{5, 2.5, "abc"}, {"CANTIDAD;<>;9"}, true},
        {{"x", 2.5, "abc"}, {"CANTIDAD;=;0"}, true},
    };
    for (Caso& caso : casos)
        EXPECT_EQ(modulo->FiltrarCamposCalculadosOK(&ds, caso.datos, caso.filtros), caso.pasa)
            << qPrintable(caso.filtros.join(" "));

    // A null amount compares as 0 and is also written back as 0 into the caller's list, so the
    // call can change the values handed to it.
    QVariantList datos = {5, QVariant(), "abc"};
    EXPECT_TRUE(modulo->FiltrarCamposCalculadosOK(&ds, datos, {"IMPORTE;<=;0"}));
    EXPECT_EQ(datos[1], QVariant(0));
}

TEST_P(ModuloDatosAutorizaciones, TimeFieldsAndEmptiedFields)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    TMemoryDataSet ds;
    ds.columns = {{"CODIGO", ftInteger, 0},   {"NOMBRE", ftString, 20},
                  {"FECHA", ftDateTime, 0},   {"HoraInicio", ftDateTime, 0},
                  {"HORAFIN", ftDateTime, 0}, {"IMPORTE", ftFloat, 0},
                  {"NOTAS", ftMemo, 0},       {"Hora", ftString, 5}};
    ds.source = {{7, "nombre", QDateTime(QDate(2024, 5, 1), QTime(10, 0)),
                  QDateTime(QDate(1899, 12, 30), QTime(8, 0)),
                  QDateTime(QDate(1899, 12, 30), QTime(9, 0)), 3.5, "texto", "08:00"}};
    ds.Open();
    // HoraInicio and HORAFIN have the same type and both hold a bare time on 1899-12-30, so the
    // spelling of the name decides between them. The name alone is not enough either: Hora is text
    // and is refused.
    EXPECT_TRUE(TModuloDatos::EsCampoHora(ds.FieldByName("HoraInicio")));
    EXPECT_FALSE(TModuloDatos::EsCampoHora(ds.FieldByName("HORAFIN")));
    EXPECT_FALSE(TModuloDatos::EsCampoHora(ds.FieldByName("Hora")));
    EXPECT_FALSE(TModuloDatos::EsCampoHora(ds.FieldByName("FECHA")));

    for (const char* campo : {"CODIGO", "NOMBRE", "FECHA", "IMPORTE", "NOTAS"})
        TModuloDatos::InicializaValorCampo(ds.FieldByName(campo));
    // Nothing here calls Edit, so emptying a field must itself put the data set into edit state;
    // the change is left unposted.
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "");
    // An emptied date becomes day zero of the date-time type, 1899-12-30 at midnight, and not
    // null.
    EXPECT_EQ(ds.FieldByName("FECHA")->AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(ds.FieldByName("IMPORTE")->AsFloat(), 0);
    EXPECT_EQ(ds.FieldByName("NOTAS")->AsString(), "");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosAutorizaciones);

} // namespace
